// The main menu's configuration, client asset "Systems/MainMenuConfig":
// the developer categories of simulation prototypes, and regions.
#pragma once

#include <string>
#include <vector>

namespace ts {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("r", self.r);
    v("g", self.g);
    v("b", self.b);
    v("a", self.a);
  }
};

struct RegionInfo {
  std::string name;
  std::string token;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("name", self.name);
    v("token", self.token);
  }
};

struct PrototypeCategoryConfig {
  std::string displayName;
  Color backgroundColor{0.5f, 0.5f, 0.5f, 1};
  Color textColor{1, 1, 1, 1};
  std::vector<PrototypeCategoryConfig> subcategories;
  std::vector<std::string> prototypes;  // paths of simulation prototype assets
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("displayName", self.displayName);
    v("backgroundColor", self.backgroundColor);
    v("textColor", self.textColor);
    v("subcategories", self.subcategories);
    v("prototypes", self.prototypes);
  }
};

struct MainMenuConfig {
  std::vector<PrototypeCategoryConfig> prototypeCategories;
  std::string prototypeCategoryWidgetPrefab;  // interface templates
  std::string prototypeWidgetPrefab;
  Color prototypeHighlightColor{1, 1, 1, 0.5f};
  std::vector<RegionInfo> regions;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("prototypeCategories", self.prototypeCategories);
    v("prototypeCategoryWidgetPrefab", self.prototypeCategoryWidgetPrefab);
    v("prototypeWidgetPrefab", self.prototypeWidgetPrefab);
    v("prototypeHighlightColor", self.prototypeHighlightColor);
    v("regions", self.regions);
  }
};

}  // namespace ts
