#!/usr/bin/env python3
"""A reverse proxy in front of the local news service that, for one hostile case, replaces
chosen answers and forwards everything else unchanged.

  proxy.py --upstream http://127.0.0.1:PORT --case NAME --port-file FILE --log FILE
  proxy.py --list

It listens on an ephemeral port of 127.0.0.1 and writes the port to FILE. The log gets
"request METHOD PATH?QUERY" for every request, "replaced METHOD PATH (N bytes)" for every
answer it changed and "target_source ID" once it knows the source whose content is hostile
(the one the sources screen should still show).
"""

import argparse
import copy
import http.client
import http.server
import json
import os
import sys
import threading
import urllib.parse

API = "/api/v1"
REPEATED_CURSOR = "stesso-cursore"

# Headers that describe one connection or one encoding of the body, never forwarded.
HOP_HEADERS = {"connection", "keep-alive", "transfer-encoding", "content-length",
               "content-encoding", "accept-encoding", "host", "te", "trailer", "upgrade"}


def long_run(length):
    """An unbroken run of letters: no break opportunity for the layout."""
    letters = "abcdefghijklmnopqrstuvwxyz"
    return (letters * (length // len(letters) + 1))[:length]


def combining_flood():
    return "a" + "\u0301" * 100_000


def mixed_marks():
    # Zero-width characters, combining marks and right-to-left marks and embeddings, with a
    # few letters of both directions: 30,000 characters.
    unit = ("a\u200b\u0301\u202e\u05d0\u200f\u0300\u2067\u0627\u200d\u0308\ufeff"
            "\u202b\u061c\u2060\u0327\u200c\u2066b\u202c\u2069")
    return (unit * (30_000 // len(unit) + 1))[:30_000]


class Proxy:
    def __init__(self, upstream, case, log):
        parsed = urllib.parse.urlsplit(upstream)
        self.upstream_host = parsed.hostname
        self.upstream_port = parsed.port
        self.case = case
        self.log_file = log
        self.lock = threading.Lock()
        self.hostile_article = None  # id of the first article of the first feed page
        self.target_source = None

    def log(self, line):
        with self.lock:
            self.log_file.write(line + "\n")
            self.log_file.flush()

    def upstream(self, method, target, headers, body):
        connection = http.client.HTTPConnection(self.upstream_host, self.upstream_port,
                                                timeout=60)
        try:
            connection.request(method, target, body=body, headers=headers)
            answer = connection.getresponse()
            return answer.status, answer.getheaders(), answer.read()
        finally:
            connection.close()

    def learn_targets(self, headers, feed_page=None):
        """The hostile article is the first of the first feed page, the target source its
        source; a case that needs them before the feed was asked for asks for it itself."""
        if self.hostile_article is not None:
            return
        if feed_page is None:
            wanted = {"Authorization": headers.get("Authorization", "")}
            status, _, body = self.upstream("GET", API + "/feed?limit=20", wanted, None)
            if status != 200:
                return
            feed_page = json.loads(body)
        items = feed_page.get("items")
        if not isinstance(items, list) or not items or not isinstance(items[0], dict):
            return
        self.hostile_article = items[0]["id"]
        self.target_source = (items[0].get("source") or {}).get("id")
        self.log("target_source %s" % self.target_source)

    # Each case: a function of (path, query, decoded answer, request headers) that gives the
    # new answer (an object, or text already encoded) or None to leave the answer alone.

    def replace(self, method, path, query, answer, headers):
        if method != "GET" or not isinstance(answer, dict):
            return None
        case = CASES[self.case]
        if path == API + "/feed":
            if "cursor" not in query and "category" not in query:
                self.learn_targets(headers, answer)
            return case.get("feed", _none)(self, query, answer)
        if path == API + "/sources":
            self.learn_targets(headers)
            return case.get("sources", _none)(self, query, answer)
        if path == API + "/topics":
            return case.get("topics", _none)(self, query, answer)
        if path.startswith(API + "/articles/") and path.count("/") == 4:
            self.learn_targets(headers)
            item = answer.get("item") if isinstance(answer.get("item"), dict) else answer
            if item.get("id") != self.hostile_article:
                return None
            return case.get("article", _none)(self, item, answer)
        return None


def _none(*_):
    return None


def first_page_only(change):
    """Applies `change(proxy, hostile item)` to the hostile article of the first feed page."""
    def feed(proxy, query, page):
        if "cursor" in query:
            return None
        for item in page.get("items") or []:
            if item.get("id") == proxy.hostile_article:
                change(proxy, item)
                return page
        return None
    return feed


def on_article(change):
    def article(proxy, item, answer):
        change(proxy, item)
        return answer
    return article


def texts(text):
    def change(_, item):
        item["title"] = text()
        item["excerpt"] = text()
        item["content"] = "<p>" + text() + "</p>"
        item["has_content"] = True
    return change


def huge_title(_, item):
    item["title"] = long_run(5_000_000)


def source_title_sources(proxy, _, answer):
    for source in answer.get("items") or []:
        if source.get("id") == proxy.target_source:
            source["title"] = long_run(1_000_000)
            source["custom_title"] = None
            return answer
    return None


def source_title_feed(proxy, _, page):
    changed = False
    for item in page.get("items") or []:
        source = item.get("source")
        if isinstance(source, dict) and source.get("id") == proxy.target_source:
            source["title"] = long_run(1_000_000)
            changed = True
    return page if changed else None


def many_sources(_, __, answer):
    items = list(answer.get("items") or [])
    for i in range(100_000):
        items.append({"id": 1_000_000 + i, "type": "rss", "url": "https://fonte-%d.example/" % i,
                      "title": "Fonte %d" % i, "site_url": None, "icon_url": None,
                      "custom_title": None, "category": None, "tags": []})
    answer["items"] = items
    return answer


def many_topics(_, __, answer):
    answer["trending"] = [{"slug": "tema-%d" % i, "label": "Tema %d" % i, "count": 100_000 - i}
                          for i in range(100_000)]
    return answer


def odd_values(proxy, query, page):
    items = page.get("items") or []
    if "cursor" in query or not items:
        return None
    model = items[0]
    odd = []
    for number, change in enumerate([
            lambda item: item.update(title="\ud800"),  # a lone surrogate, sent as its escape
            lambda item: item.update(id="@huge-id@"),  # 1e400: no number type holds it
            lambda item: item.update(id=2 ** 64),
            lambda item: item.update(url={"non": "un testo"})]):
        item = copy.deepcopy(model)
        item["id"] = 900_001 + number
        change(item)
        odd.append(item)
    page["items"] = items[:1] + odd + items[1:]
    return json.dumps(page).replace('"@huge-id@"', "1e400").encode()


def items_not_list(_, __, ___):
    return {"items": "x"}


def repeated_cursor(_, __, page):
    page["next_cursor"] = REPEATED_CURSOR
    return page


def title_number(_, item):
    item["title"] = 12345


CASES = {
    "plain": {},
    "source_title_1mb": {"sources": source_title_sources, "feed": source_title_feed},
    "article_title_5mb": {"feed": first_page_only(huge_title), "article": on_article(huge_title)},
    "combining_marks": {"feed": first_page_only(texts(combining_flood)),
                        "article": on_article(texts(combining_flood))},
    "mixed_marks": {"feed": first_page_only(texts(mixed_marks)),
                    "article": on_article(texts(mixed_marks))},
    "sources_100k": {"sources": many_sources},
    "topics_100k": {"topics": many_topics},
    "odd_values": {"feed": odd_values},
    "items_not_list": {"feed": items_not_list},
    "repeated_cursor": {"feed": repeated_cursor},
    "article_title_number": {"article": on_article(title_number)},
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    proxy = None

    def log_message(self, *_):
        pass

    def forward(self):
        proxy = Handler.proxy
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        split = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(split.query)
        target = self.path
        if query.get("cursor") == [REPEATED_CURSOR]:
            # The repeated cursor stands for the first page, asked for again.
            target = split.path + "?" + urllib.parse.urlencode(
                [(k, v) for k, vs in query.items() if k != "cursor" for v in vs])
        headers = {k: v for k, v in self.headers.items() if k.lower() not in HOP_HEADERS}
        proxy.log("request %s %s" % (self.command, self.path))
        try:
            status, answer_headers, answer = proxy.upstream(self.command, target, headers, body)
        except OSError as error:
            proxy.log("upstream failed: %s" % error)
            self.send_error(502)
            return
        content_type = dict((k.lower(), v) for k, v in answer_headers).get("content-type", "")
        if 200 <= status < 300 and "json" in content_type and answer:
            replaced = proxy.replace(self.command, split.path, query, json.loads(answer),
                                     self.headers)
            if replaced is not None:
                answer = replaced if isinstance(replaced, bytes) else json.dumps(replaced).encode()
                proxy.log("replaced %s %s (%d bytes)" % (self.command, split.path, len(answer)))
        self.send_response(status)
        for name, value in answer_headers:
            if name.lower() not in HOP_HEADERS and name.lower() not in ("server", "date"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = forward


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--upstream")
    parser.add_argument("--case")
    parser.add_argument("--port-file")
    parser.add_argument("--log")
    parser.add_argument("--list", action="store_true")
    arguments = parser.parse_args()
    if arguments.list:
        print("\n".join(CASES))
        return 0
    if arguments.case not in CASES:
        print("proxy: unknown case %s" % arguments.case, file=sys.stderr)
        return 2
    with open(arguments.log, "a", encoding="utf-8") as log:
        Handler.proxy = Proxy(arguments.upstream, arguments.case, log)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        server.daemon_threads = True
        with open(arguments.port_file + ".tmp", "w", encoding="utf-8") as out:
            out.write("%d\n" % server.server_address[1])
        os.replace(arguments.port_file + ".tmp", arguments.port_file)
        server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
