#pragma once
// What every test program shares.

#include <string>

// Path of a file under tests/fixtures.
std::string FixturePath(const std::string& name);
// Path of a file a test writes for a person to look at (PNG pictures,
// screenshots): under the build folder's artifacts/, which is created.
std::string ArtifactPath(const std::string& name);
// A fresh, empty folder under the build folder for one test's files.
std::string ScratchDir(const std::string& name);
