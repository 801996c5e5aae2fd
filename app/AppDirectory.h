#pragma once

#include <string>

/// The full path of the running executable, of any length; empty when it cannot be had.
std::wstring executablePath();

/// The folder that holds the file, without a final separator: "C:" for a file in that drive's root.
std::string directoryOf(const std::wstring& path);

/// The folder of the running executable; empty when it cannot be had.
std::string appDirectory();
