// The engine's value types and components by type object, as a script over the game's
// vocabulary reaches them (int arguments widen to float; a type object from GetType()).
#include <sstream>

#include <gtest/gtest.h>

#include "app/ScriptHost.h"
#include "platform/engine/EngineTestSupport.h"
#include "script/ScriptRunner.h"

namespace gs {
namespace {

struct EngineValuesFromScript : engine::test::EngineTest {};

TEST_F(EngineValuesFromScript, TextsAndComponentsByTypeObject) {
    app::InstallRunnerPool();
    const char* code = R"(
class Program {
    public static void Main() {
        trace new Color(1, 0.5f, 0).ToString();
        trace Color.white.ToString();
        Vector3 twice = Vector3.one * 2;
        Vector2 none = Vector2.zero;
        trace new Vector3(1, 2, 3).ToString() + " " + twice.ToString() + " " + none.ToString();
        trace Mathf.Lerp(0, 10, 0.25f) + " " + Mathf.Clamp01(2);
        GameObject a = new GameObject("a");
        BoxCollider box = a.AddComponent<BoxCollider>();
        GameObject b = new GameObject("b");
        trace b.GetComponent(box.GetType()) == null;
        b.AddComponent(box.GetType());
        trace b.GetComponent(box.GetType()) != null;
        trace b.GetComponents(box.GetType()) != null;
        BoxCollider same = b.GetComponent<BoxCollider>();
        trace same != null && b.GetComponents<BoxCollider>().Length == 1 && a.GetComponentInChildren<BoxCollider>() == box;
    }
}
)";
    std::ostringstream out, err;
    ASSERT_EQ(ScriptRunner::Run({{String("v.cs"), String(code)}}, String("Program.Main"), out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              "RGBA(1.000, 0.500, 0.000, 1.000)\n"
              "RGBA(1.000, 1.000, 1.000, 1.000)\n"
              "(1.0, 2.0, 3.0) (2.0, 2.0, 2.0) (0.0, 0.0)\n"
              "2.5 1\n"
              "True\nTrue\nTrue\nTrue\n");
}

}  // namespace
}  // namespace gs
