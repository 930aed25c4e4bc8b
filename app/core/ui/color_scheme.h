// The application's colours: a tonal scheme generated from one seed colour, in a light
// and a dark variant. The generation (tools/palette_gen) runs at build time and leaves
// both variants as a table, so nothing is computed at start.
#pragma once

#include <cstdint>

namespace orvane {

// Indigo, the product colour.
inline constexpr std::uint32_t kSeedColor = 0x3F51B5;

// Colours are 0xRRGGBB.
struct ColorScheme {
  bool dark = false;

  std::uint32_t primary = 0;
  std::uint32_t onPrimary = 0;
  std::uint32_t primaryContainer = 0;
  std::uint32_t onPrimaryContainer = 0;
  std::uint32_t inversePrimary = 0;

  std::uint32_t secondary = 0;
  std::uint32_t onSecondary = 0;
  std::uint32_t secondaryContainer = 0;
  std::uint32_t onSecondaryContainer = 0;

  std::uint32_t tertiary = 0;
  std::uint32_t onTertiary = 0;
  std::uint32_t tertiaryContainer = 0;
  std::uint32_t onTertiaryContainer = 0;

  std::uint32_t error = 0;
  std::uint32_t onError = 0;
  std::uint32_t errorContainer = 0;
  std::uint32_t onErrorContainer = 0;

  std::uint32_t background = 0;
  std::uint32_t onBackground = 0;
  std::uint32_t surface = 0;
  std::uint32_t onSurface = 0;
  std::uint32_t surfaceVariant = 0;
  std::uint32_t onSurfaceVariant = 0;
  std::uint32_t surfaceContainerLow = 0;
  std::uint32_t surfaceContainer = 0;
  std::uint32_t surfaceContainerHigh = 0;
  std::uint32_t inverseSurface = 0;
  std::uint32_t inverseOnSurface = 0;

  std::uint32_t outline = 0;
  std::uint32_t outlineVariant = 0;
};

// A role of the scheme: its CSS name (published as @orvane_<name>), its field's name and
// the field, in the order of the fields.
struct ColorRole {
  const char* cssName;
  const char* fieldName;
  std::uint32_t ColorScheme::*field;
};

inline constexpr ColorRole kColorRoles[] = {
    {"primary", "primary", &ColorScheme::primary},
    {"on_primary", "onPrimary", &ColorScheme::onPrimary},
    {"primary_container", "primaryContainer", &ColorScheme::primaryContainer},
    {"on_primary_container", "onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"inverse_primary", "inversePrimary", &ColorScheme::inversePrimary},
    {"secondary", "secondary", &ColorScheme::secondary},
    {"on_secondary", "onSecondary", &ColorScheme::onSecondary},
    {"secondary_container", "secondaryContainer", &ColorScheme::secondaryContainer},
    {"on_secondary_container", "onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"tertiary", "tertiary", &ColorScheme::tertiary},
    {"on_tertiary", "onTertiary", &ColorScheme::onTertiary},
    {"tertiary_container", "tertiaryContainer", &ColorScheme::tertiaryContainer},
    {"on_tertiary_container", "onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    {"error", "error", &ColorScheme::error},
    {"on_error", "onError", &ColorScheme::onError},
    {"error_container", "errorContainer", &ColorScheme::errorContainer},
    {"on_error_container", "onErrorContainer", &ColorScheme::onErrorContainer},
    {"background", "background", &ColorScheme::background},
    {"on_background", "onBackground", &ColorScheme::onBackground},
    {"surface", "surface", &ColorScheme::surface},
    {"on_surface", "onSurface", &ColorScheme::onSurface},
    {"surface_variant", "surfaceVariant", &ColorScheme::surfaceVariant},
    {"on_surface_variant", "onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"surface_container_low", "surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surface_container", "surfaceContainer", &ColorScheme::surfaceContainer},
    {"surface_container_high", "surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    {"inverse_surface", "inverseSurface", &ColorScheme::inverseSurface},
    {"inverse_on_surface", "inverseOnSurface", &ColorScheme::inverseOnSurface},
    {"outline", "outline", &ColorScheme::outline},
    {"outline_variant", "outlineVariant", &ColorScheme::outlineVariant},
};

// The scheme of kSeedColor, light or dark, from the generated table.
const ColorScheme& colorScheme(bool dark);

}  // namespace orvane
