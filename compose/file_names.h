// DOS file-name rules: [drive:][path\]name[.ext], eight-character components,
// three-character extensions, and the configured drive in front of a name.
#pragma once
#include <string>
#include <string_view>

namespace lf {

// Mode 2: add `extension` only when the name has none; any other mode
// replaces an existing extension.
constexpr int KeepExtension = 2;

// Checks `name` and copies it to `dest` with its extension settled.
// Returns 0 when acceptable, 1 when its form is wrong, 2 when it holds a
// character that is not allowed or its extension is `forbidden`.
int check_file_name(std::string_view name, std::string& dest, std::string_view extension, std::string_view forbidden,
                    int mode);

// When `name` holds no colon and `drive` is not empty, puts `drive` in front.
void add_default_drive(std::string& name, std::string_view drive);

// Whether `a` and `b` are the same but for the case of ASCII letters, as
// DOS names are.
bool same_ignoring_case(std::string_view a, std::string_view b);

// The name without its drive, folders and extension: b:decks\talk.pre is
// "talk" (a name that starts with its dot keeps it).
std::string bare_file_name(std::string_view name);

}  // namespace lf
