// Loads the process-wide folder settings from a settings file of the test's own: data under
// dir/DATA/ (with its empty-database folder), the work folder dir/work/, pictures dir/bmp/.
#pragma once

#include <filesystem>
#include <fstream>

#include "foundation/paths.h"

namespace zv {

inline void LoadFolderSettings(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "DATA" / "SYSTEM" / "emptyDB");
  const std::filesystem::path ini = dir / "paths.ini";
  {
    std::ofstream out(ini, std::ios::binary);
    out << "[DATAPATHS]\r\nDEFAULT=" << (dir / "DATA").string() << "/\r\n"
        << "[WORKPATHS]\r\nDEFAULT=" << (dir / "work").string() << "/\r\n"
        << "[BMPPATHS]\r\nDEFAULT=" << (dir / "bmp").string() << "/\r\n";
  }
  ThePathsManager().SetIniFileName(ini.string());
  ThePathsManager().Load();
}

}  // namespace zv
