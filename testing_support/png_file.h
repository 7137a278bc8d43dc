#pragma once

#include <optional>
#include <string>

#include "testing_support/image.h"

namespace testing_support {

// Writes an 8-bit RGB PNG; false (with nothing left behind) when the file cannot be written.
bool savePng(const Image& image, const std::string& path);

// Reads a PNG of any colour type into RGB (alpha dropped); nullopt when unreadable.
std::optional<Image> loadPng(const std::string& path);

// Folder where tests leave pictures for people: $LUMORA_TEST_ARTIFACTS when set (created if
// needed), else the working directory ctest runs the test in.
std::string artifactDirectory();

// Saves into artifactDirectory() under `name` (".png" appended when missing); returns the
// full path, or an empty string when it could not be written.
std::string saveArtifact(const Image& image, const std::string& name);

}  // namespace testing_support
