// Reference fields listed by class name (MECH_REF_FIELD): read, checked, copied and typed as a
// plain Ref<C> field is.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

using namespace host;
using namespace scenetest;

namespace {

// Only declared at this point, so Near below has to compile with reference fields to classes that
// are still incomplete. Moving the definitions up here would take away what the tests prove.
class Distant;
class Unlisted;

// Holds references to classes known by name, the way a level holds those of later subsystems.
class Near : public Component {
public:
    Ref<Distant> far;
    Ref<Unlisted> unlisted;
    using FieldOwner = Near;
    // The table is built once, on the first call. Each entry gives the field and its class by
    // name, since neither class is complete here.
    static const FieldTable& Fields() {
        static const FieldTable table = FieldTable::Of<Near, Component>(
            {MECH_REF_FIELD(far, Distant), MECH_REF_FIELD(unlisted, Unlisted)});
        return table;
    }
};

// Deriving from Probe gives the lookup something to confuse: a Distant is a Probe, but a plain
// Probe is not a Distant.
class Distant : public Probe {
public:
    MECH_FIELDS(Distant, Probe)
};

// A class that is never registered.
class Unlisted : public Component {
public:
    MECH_FIELDS(Unlisted, Component)
};

// Registers Near and Distant and leaves Unlisted out on purpose, because one test needs a field
// whose class the registry does not know.
class RefByNameTest : public SceneTest {
protected:
    RefByNameTest() {
        ComponentRegistry::Register<Near>();
        ComponentRegistry::Register<Distant>();
    }
};

// A names only the object and C names object and class; both must give the same component. A also
// refers to an object that comes later in the file.
TEST_F(RefByNameTest, ReadsAComponentOfTheNamedClass) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Near", "fields": {"far": "B"}}]},
      {"name": "B", "components": [{"type": "Probe"}, {"type": "Distant"}]},
      {"name": "C", "components": [{"type": "Near", "fields": {"far": "B#Distant"}}]}]})");
    const Distant* distant = FindObjectByPath(world, "B")->GetComponent<Distant>();
    ASSERT_NE(distant, nullptr);
    EXPECT_EQ(FindObjectByPath(world, "A")->GetComponent<Near>()->far.Get(), distant)
        << "the first component that is a Distant, past a Probe that is not";
    EXPECT_EQ(FindObjectByPath(world, "C")->GetComponent<Near>()->far.Get(), distant);
}

// LoadError gives the text of the failure, or an empty string when the scene loads. The three rows
// are an object without the class, a named component of the wrong class, and a class that is not
// registered.
TEST_F(RefByNameTest, RefusesOtherClassesAndClassesNotRegistered) {
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Near", "fields": {"far": "B"}}]},
                         {"name": "B", "components": [{"type": "Probe"}]}]})",
         "A: Near.far: B has no Distant component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Near", "fields": {"far": "B#Probe"}}]},
                         {"name": "B", "components": [{"type": "Probe"}]}]})",
         "A: Near.far: B#Probe is not a Distant"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Near", "fields": {"unlisted": "B"}}]},
                         {"name": "B", "components": [{"type": "Probe"}]}]})",
         "A: Near.unlisted: no component class is registered as Unlisted"},
    };
    for (const auto& c : cases)
        EXPECT_NE(LoadError(c.text).find(c.message), std::string::npos) << LoadError(c.text);
    EXPECT_EQ(
        LoadError(
            R"({"objects": [{"name": "A", "components": [{"type": "Near", "fields": {"unlisted": null}}]}]})"),
        "")
        << "none needs no class";
}

// Instantiate redirects references that point inside the copied tree and leaves the others alone.
// A's far starts at its own Inner, so the first copy must refer to the copy's Inner.
TEST_F(RefByNameTest, ACopyRefersToItsOwnParts) {
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Near", "fields": {"far": "A/Inner"}}],
       "children": [{"name": "Inner", "components": [{"type": "Distant"}]}]},
      {"name": "Outside", "components": [{"type": "Distant"}]}]})");
    GameObject& original = *FindObjectByPath(world, "A");
    GameObject& copy = world.Instantiate(original);
    const Distant* inner = copy.transform().Find("Inner")->gameObject().GetComponent<Distant>();
    EXPECT_EQ(copy.GetComponent<Near>()->far.Get(), inner);
    EXPECT_NE(inner, original.GetComponent<Near>()->far.Get());

    // Now the original points outside its own tree, so the second copy must share that target.
    original.GetComponent<Near>()->far = FindObjectByPath(world, "Outside")->GetComponent<Distant>();
    GameObject& second = world.Instantiate(original);
    EXPECT_EQ(second.GetComponent<Near>()->far, original.GetComponent<Near>()->far)
        << "a reference out of the copied tree stays";
}

// The type name comes out as that of a plain Ref field, although the table was filled while
// Distant was incomplete. Entry 0 is far, as the table keeps the order of the list.
TEST_F(RefByNameTest, IsTypedAsAPlainReference) {
    const FieldTable& table = Near::Fields();
    ASSERT_EQ(table.fields.size(), 2u);
    EXPECT_EQ(table.fields[0].typeName(), FieldTraits<Ref<Distant>>::TypeName());
    EXPECT_EQ(table.fields[0].typeName(), "Ref<Distant>");
}

}  // namespace
