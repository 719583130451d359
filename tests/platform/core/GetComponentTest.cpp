// Finding a component by class: the first component that is of the class or of a class derived from
// it, on objects that carry the classes in different orders and mixes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace fi::testing {
namespace {

TEST(GetComponent, FindsTheFirstComponentOfTheClassOrADerivedOne) {
    Scene scene;
    GameObject* boxThenSphere = scene.CreateObject("BoxThenSphere");
    auto* box = boxThenSphere->AddComponent<BoxCollider>();
    auto* sphere = boxThenSphere->AddComponent<SphereCollider>();
    GameObject* textThenSphere = scene.CreateObject("TextThenSphere");
    textThenSphere->AddComponent<TextMesh>();
    auto* lone = textThenSphere->AddComponent<SphereCollider>();
    GameObject* textOnly = scene.CreateObject("TextOnly");
    auto* text = textOnly->AddComponent<TextMesh>();

    // Each question asked twice and in turn, so an answer kept from an earlier question on another
    // object or class would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(boxThenSphere->GetComponent<Collider>(), box);
        EXPECT_EQ(boxThenSphere->GetComponent<SphereCollider>(), sphere);
        EXPECT_EQ(boxThenSphere->GetComponent<BoxCollider>(), box);
        EXPECT_EQ(boxThenSphere->GetComponent<TextMesh>(), nullptr);
        EXPECT_EQ(textThenSphere->GetComponent<Collider>(), lone);
        EXPECT_EQ(textThenSphere->GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(textThenSphere->GetComponent<TextMesh>(), textThenSphere->components().front().get());
        EXPECT_EQ(textOnly->GetComponent<Collider>(), nullptr);
        EXPECT_EQ(textOnly->GetComponent<Component>(), text);
        EXPECT_EQ(textOnly->GetComponentInParent<TextMesh>(), text);
    }
}

}  // namespace
}  // namespace fi::testing
