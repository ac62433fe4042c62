/*
 * Loads object templates from JSON files in a temporary directory and checks the copies made from
 * them and the errors given for bad ones. The fixture registers two small component types, writes
 * a good template that copies another one, and points Resources at the directory before a test
 * loads anything. The components log their Awake calls in a shared list and note what they could
 * see at that moment, which shows that fields and references are filled before the copy wakes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/component_types.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/test_support.h"

namespace engine {
namespace {

std::vector<std::string> g_awakes;

class Label : public Component {
 public:
  std::string text;
  // The key given with each field is the member name the JSON must use: "text" loads, while "txt"
  // is refused further down.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("text", self.text);
  }

 protected:
  void Awake() override { g_awakes.push_back("Label " + text); }
};

class RowView : public Component {
 public:
  ComponentRef<Label> label;
  ObjectRef icon;
  std::vector<ObjectRef> marks;
  AssetPath<ObjectTemplate> extra;
  Color tint;
  Vector3 offset;
  // The row template leaves this out, so 7 must survive loading.
  float speed = 7;
  // Not passed to the visitor in Fields, so a template cannot set it.
  std::string seen_in_awake;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("label", self.label);
    v("icon", self.icon);
    v("marks", self.marks);
    v("extra", self.extra);
    v("tint", self.tint);
    v("offset", self.offset);
    v("speed", self.speed);
  }

 protected:
  void Awake() override {
    g_awakes.push_back("RowView");
    seen_in_awake = label ? label->text : "no label";
  }
};

class ObjectTemplateTest : public testing::EngineTest {
 protected:
  ObjectTemplateTest() {
    ComponentTypes::Register<Label>("Label");
    ComponentTypes::Register<RowView>("RowView");
    Write("prefabs/icon", R"({"name": "Icon", "components": [{"type": "Label", "text": "icon"}]})");
    // The second child gives no name and keeps "Icon" from the copied root, which is what the
    // "icon" path finds. Paths start at the node that holds the component, and the empty mark
    // stands for that node itself.
    Write("prefabs/row", R"({
      "name": "Row", "layer": 5, "position": {"x": 0, "y": -40, "z": 0},
      "components": [{"type": "RowView", "label": "Texts/Label", "icon": "Icon", "marks": ["Texts", ""],
                      "extra": "prefabs/icon", "tint": "#ff000080", "offset": {"x": 1, "y": 2, "z": 3}}],
      "children": [{"name": "Texts", "children": [{"name": "Label", "components": [{"type": "Label", "text": "hello"}]}]},
                   {"template": "prefabs/icon", "position": {"x": 1, "y": 0, "z": 0}},
                   {"name": "Hidden", "active": false, "rotation": {"x": 0, "y": 90, "z": 0}}]
    })");
    Resources::SetRoot(dir_.path());
    g_awakes.clear();
  }
  // The body runs before dir_ is destroyed, so the root changes while the directory still exists.
  ~ObjectTemplateTest() override { Resources::SetRoot(""); }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ / name).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is written out
    // before a load follows.
    std::ofstream(dir_ / (name + ".json")) << text;
  }

  testing::TempDir dir_;
};

TEST_F(ObjectTemplateTest, EveryCopyRefersToItsOwnPartsAndWakesWhole) {
  auto row = Resources::Load<ObjectTemplate>("prefabs/row");
  ASSERT_TRUE(row.ok()) << row.error().message;
  Object* list = Object::Create("list");
  std::vector<RowView*> views;
  // Several copies share one parent, so a reference that led into a sibling copy would fail the
  // pointer comparisons below.
  for (int i = 0; i < 3; ++i) views.push_back(Instantiate<RowView>(*row.value(), list));
  ASSERT_EQ(list->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    Object* copy = list->GetChild(i);
    RowView* view = views[static_cast<std::size_t>(i)];
    ASSERT_EQ(&view->object(), copy);
    EXPECT_EQ(view->label.get(), copy->Find("Texts/Label")->GetComponent<Label>());
    EXPECT_EQ(view->icon.get(), copy->Find("Icon"));
    EXPECT_EQ(view->marks[0].get(), copy->Find("Texts"));
    EXPECT_EQ(view->marks[1].get(), copy);
    EXPECT_EQ(view->seen_in_awake, "hello");
    // In "#ff000080" the last pair is alpha: 0x80 is 128.
    EXPECT_EQ(Color32(view->tint), (Color32{255, 0, 0, 128}));
    EXPECT_EQ(view->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(view->speed, 7);  // left out: the component's own default
    EXPECT_EQ(view->extra->root().name, "Icon");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->localPosition(), (Vector3{0, -40, 0}));
    EXPECT_EQ(copy->Find("Icon")->GetComponent<Label>()->text, "icon");
    EXPECT_EQ(copy->Find("Icon")->localPosition(), (Vector3{1, 0, 0}));
    EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
    EXPECT_NEAR(copy->Find("Hidden")->localEulerAngles().y, 90, 1e-3f);
  }
  // Parents first, after the whole copy exists.
  EXPECT_EQ(std::vector<std::string>(g_awakes.begin(), g_awakes.begin() + 3),
            (std::vector<std::string>{"RowView", "Label hello", "Label icon"}));

  Object* placed = Instantiate(*row.value(), Vector3{5, 6, 7}, Quaternion::Euler(0, 90, 0), list);
  EXPECT_EQ(placed->position(), (Vector3{5, 6, 7}));
  EXPECT_NEAR(placed->eulerAngles().y, 90, 1e-3f);
}

TEST_F(ObjectTemplateTest, BadTemplatesFailNamingTheFileAndMember) {
  struct Row {
    const char* text;
    const char* member;
  };
  // A row's index is its file number: the tenth row is written as bad9, so its child copies the
  // very file being loaded. Keep it tenth when adding rows. The row with an empty label path does
  // find a node, but one without a Label component.
  const Row rows[] = {
      {R"({"name": "A", "colour": 1})", "colour"},
      {R"({"children": [{"name": "B", "components": [{"type": "Nope"}]}]})", "children[0].components[0].type"},
      {R"({"components": [{"type": "Label", "txt": "x"}]})", "components[0].txt"},
      {R"({"components": [{"type": "Label", "text": 3}]})", "components[0].text"},
      {R"({"components": [{"type": "RowView", "label": "Missing"}]})", "components[0].label"},
      {R"({"components": [{"type": "RowView", "label": ""}]})", "components[0].label"},
      {R"({"components": [{"type": "RowView", "extra": "prefabs/none"}]})", "components[0].extra"},
      {R"({"components": [{"type": "RowView", "tint": "#12345"}]})", "components[0].tint"},
      {R"({"components": [{"type": "RowView", "offset": {"x": 1, "w": 2}}]})", "components[0].offset.w"},
      {R"({"children": [{"template": "prefabs/bad9"}]})", "children[0].template"},
      {R"({"layer": 40})", "layer"},
  };
  int n = 0;
  for (const Row& row : rows) {
    std::string name = "prefabs/bad" + std::to_string(n++);
    Write(name, row.text);
    auto loaded = Resources::Load<ObjectTemplate>(name);
    ASSERT_FALSE(loaded.ok()) << row.text;
    const std::string& message = loaded.error().message;
    EXPECT_NE(message.find(name + ".json"), std::string::npos) << message;
    // The quotes make the whole path count: a message naming only "w" would not pass for
    // components[0].offset.w.
    EXPECT_NE(message.find(std::string("\"") + row.member + "\""), std::string::npos) << message;
  }
}

TEST_F(ObjectTemplateTest, AScenePlaysATemplate) {
  SceneManager::SetBuildList({SceneEntry::FromTemplate("rows", 1, "prefabs/row")});
  ASSERT_TRUE(SceneManager::LoadScene("rows"));
  engine_.Step(0.1f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "rows");
  RowView* view = FindObjectOfType<RowView>();
  ASSERT_NE(view, nullptr);
  // The scene's copy also had its label reference in place by Awake, as with Instantiate.
  EXPECT_EQ(view->seen_in_awake, "hello");
}

}  // namespace
}  // namespace engine
