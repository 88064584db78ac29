// The layers of the source tree, read from the includes: the engine never reaches
// into the game; an engine area includes only the areas it declares (in
// engine/CMakeLists.txt, directly or through them) and uses every area and
// outside library it declares; outside libraries stay private to their area; and a
// game folder includes only folders on the floors below its own (the floors are
// declared in game/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What CMake declares, as written to the manifest at configure time:
//   area NAME public DEP... private DEP...
//   floor FOLDER...   (lowest first)
struct Manifest {
  std::map<std::string, std::vector<std::string>> publicDeps, privateDeps;
  std::vector<std::vector<std::string>> floors;
};

Manifest readManifest() {
  Manifest m;
  std::ifstream in(SEABED_LAYERS_FILE);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, w;
    words >> kind;
    if (kind == "floor") {
      m.floors.emplace_back();
      while (words >> w) m.floors.back().push_back(w);
    } else if (kind == "area") {
      std::string name, list;
      words >> name;
      m.publicDeps[name];
      m.privateDeps[name];
      while (words >> w) {
        if (w == "public" || w == "private")
          list = w;
        else
          (list == "public" ? m.publicDeps : m.privateDeps)[name].push_back(w);
      }
    }
  }
  return m;
}

struct Include {
  std::string file;  // relative to the source root
  int line;
  std::string path;  // as written
  bool quoted;       // "..." rather than <...>
};

// Every include of every source file under the folder (relative to the root).
std::vector<Include> includesUnder(const std::string& folder) {
  static const std::regex re(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<Include> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, re))
        out.push_back({e.path().generic_string(), n, m[2].str(), m[1].str() == "\""});
    }
  }
  return out;
}

// "engine/render/Mesh.h" -> "render"; "" for a path outside the folder.
std::string areaOf(const std::string& path, const std::string& top) {
  if (path.rfind(top + "/", 0) != 0) return "";
  const size_t from = top.size() + 1, slash = path.find('/', from);
  return slash == std::string::npos ? "" : path.substr(from, slash - from);
}

// The headers an outside library is reached through.
const std::map<std::string, std::vector<std::string>>& libraryHeaders() {
  static const std::map<std::string, std::vector<std::string>> m = {
      {"PkgConfig::SDL2", {"SDL.h", "SDL2/"}},
      {"PkgConfig::BULLET", {"bt", "Bullet", "LinearMath/"}},
      {"PkgConfig::EGL", {"EGL/"}},
      {"PkgConfig::GLES", {"GLES2/", "GLES3/"}},
      {"SQLite::SQLite3", {"sqlite3.h"}},
      {"stb", {"stb/"}},
      {"dl", {"dlfcn.h"}},
  };
  return m;
}
std::string libraryOf(const Include& inc) {
  if (inc.quoted) return "";
  for (const auto& [lib, prefixes] : libraryHeaders())
    for (const std::string& p : prefixes)
      if (inc.path.rfind(p, 0) == 0) return lib;
  return "";
}
std::string areaName(const std::string& target) {
  return target.rfind("engine_", 0) == 0 ? target.substr(7) : "";
}

class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    m = readManifest();
    ASSERT_FALSE(m.publicDeps.empty()) << "no engine areas in " << SEABED_LAYERS_FILE;
    ASSERT_FALSE(m.floors.empty()) << "no game floors in " << SEABED_LAYERS_FILE;
  }
  // The areas `area` may include: itself and what it declares, and so on down.
  std::set<std::string> reachable(const std::string& area) const {
    std::set<std::string> seen{area};
    std::vector<std::string> todo{area};
    while (!todo.empty()) {
      std::string a = todo.back();
      todo.pop_back();
      auto it = m.publicDeps.find(a);
      if (it == m.publicDeps.end()) continue;
      for (const std::string& d : it->second)
        if (!areaName(d).empty() && seen.insert(areaName(d)).second) todo.push_back(areaName(d));
    }
    return seen;
  }
  Manifest m;
};

TEST_F(Layers, EngineIncludesOnlyWhatItsAreaDeclares) {
  for (const Include& inc : includesUnder("engine")) {
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
    EXPECT_FALSE(inc.quoted && inc.path.rfind("game/", 0) == 0)
        << where << "the engine includes game code (" << inc.path << ")";
    const std::string from = areaOf(inc.file, "engine"), to = areaOf(inc.path, "engine");
    if (!inc.quoted || to.empty()) continue;
    ASSERT_TRUE(m.publicDeps.count(from)) << where << "engine/" << from << " is not an area";
    EXPECT_TRUE(reachable(from).count(to))
        << where << "engine/" << from << " includes " << inc.path << " but does not declare "
        << "engine_" << to << " in engine/CMakeLists.txt";
  }
}

TEST_F(Layers, OutsideLibrariesAreDeclaredPrivatelyByTheAreaThatUsesThem) {
  std::map<std::string, std::set<std::string>> used;  // area -> areas and libraries
  for (const Include& inc : includesUnder("engine")) {
    const std::string from = areaOf(inc.file, "engine");
    const std::string lib = libraryOf(inc), to = inc.quoted ? areaOf(inc.path, "engine") : "";
    if (!lib.empty()) {
      used[from].insert(lib);
      const auto& priv = m.privateDeps[from];
      EXPECT_NE(std::find(priv.begin(), priv.end(), lib), priv.end())
          << inc.file << ":" << inc.line << ": includes " << inc.path << " of " << lib
          << ", which engine_" << from << " does not declare among its SYSTEM_DEPS";
    }
    if (!to.empty() && to != from) used[from].insert("engine_" + to);
  }
  for (const auto& [area, deps] : m.publicDeps) {
    for (const std::string& d : deps) {
      EXPECT_FALSE(areaName(d).empty())
          << "engine_" << area << " passes " << d << " on to everything above it; "
          << "declare it among its SYSTEM_DEPS";
      if (!areaName(d).empty()) {
        EXPECT_TRUE(used[area].count(d))
            << "engine_" << area << " declares " << d << " but no file of it includes it";
      }
    }
    for (const std::string& d : m.privateDeps[area]) {
      if (libraryHeaders().count(d)) {
        EXPECT_TRUE(used[area].count(d))
            << "engine_" << area << " declares " << d << " but no file of it includes it";
      }
    }
  }
}

TEST_F(Layers, GameFoldersIncludeOnlyTheFloorsBelow) {
  std::map<std::string, size_t> floorOf;
  for (size_t i = 0; i < m.floors.size(); ++i)
    for (const std::string& f : m.floors[i]) floorOf[f] = i;
  for (const Include& inc : includesUnder("game")) {
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
    const std::string from = areaOf(inc.file, "game"), to = areaOf(inc.path, "game");
    ASSERT_TRUE(floorOf.count(from))
        << where << "game/" << from << " is on no floor in game/CMakeLists.txt";
    if (!inc.quoted || to.empty() || to == from) continue;
    ASSERT_TRUE(floorOf.count(to)) << where << "game/" << to << " is on no floor";
    EXPECT_LT(floorOf[to], floorOf[from])
        << where << "game/" << from << " includes " << inc.path << ", on "
        << (floorOf[to] == floorOf[from] ? "its own floor" : "a floor above");
  }
}

}  // namespace
