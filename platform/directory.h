// The directory search of DOS (file control blocks, int 21h functions 11h
// and 12h): the names of the files in the current directory of a drive.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lf {

// The names of the plain files (no folders) in the directory that the DOS
// name `dos_directory` stands for ("" the current directory, "B:" the
// directory of drive B), in name order without regard to case. False when
// the directory cannot be read; errno then tells why.
bool list_directory(std::string_view dos_directory, std::vector<std::string>& names);

}  // namespace lf
