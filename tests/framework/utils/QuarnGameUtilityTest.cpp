/*
 * Tests helpers that identify the device, convert between dates and Unix seconds, look up
 * countries and languages, raycast the UI at the pointer and copy UI units. The device tests steer
 * the lookup through a replaceable Android id source and a temporary address file, both reset when
 * the fixture ends. The copy tests start from a registered template or a hand-made object, edit
 * it, and compare each copy with the edited unit.
 */
#include "engine/scene/SceneClone.h"
#include "framework/utils/QuarnGameUtility.h"

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneClone.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

using namespace Quarn::Utils;
using Snow::SystemLanguage;
using namespace std::chrono;

namespace
{
// Owns what the identifier tests change outside themselves: the static Android id source and one
// file in the temp directory.
class DeviceIdentifierTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so an id source set by one test can't answer in the next.
    // Removing a file that was never written only returns false, so tests that skip
    // WriteAddressFile need no special case.
    ~DeviceIdentifierTest() override
    {
        Snow::AndroidBridge::SetSecureAndroidIdSource({});
        std::filesystem::remove(m_file);
    }

    std::string WriteAddressFile(const std::string& content)
    {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is handed out. A second call replaces the earlier content.
        std::ofstream(m_file) << content;
        return m_file;
    }

    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    std::string m_file =
        (std::filesystem::temp_directory_path() / ("snow_wlan0_address_" + std::to_string(::getpid())))
            .string();
    Snow::LogCapture m_log;
};

// Builds a UTC time from calendar parts. sys_days counts from 1970-01-01, so Utc(1970, 1, 1, 0, 0,
// 1, 900000) lies 1.9 seconds after the epoch.
DateTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int micros = 0)
{
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) +
           microseconds(micros);
}
}  // namespace

TEST_F(DeviceIdentifierTest, OnThisPlatformTheAndroidStepIsEmptyAndTheAddressFileAnswers)
{
    // Here the id is an empty string, not an absent one. That difference matters: an empty id lets
    // the address file answer, while an absent one ends the lookup, as the next test shows.
    EXPECT_EQ(Snow::AndroidBridge::GetSecureAndroidId(), std::string());
    // Only the first line of the file counts, and its colons are dropped.
    EXPECT_EQ(
        QuarnGameUtility::GetDeviceUniqueIdentifier(WriteAddressFile("0a:1b:2c:3d:4e:5f\nsecond line\n")),
        "0a1b2c3d4e5f");
}

TEST_F(DeviceIdentifierTest, AnAndroidIdIsReturnedUnchangedAndAnAbsentOneAsAbsent)
{
    Snow::AndroidBridge::SetSecureAndroidIdSource(
        [] { return std::optional<std::string>("9774d56d:682e549c"); });
    // The Android id wins over the address file, and its colon stays: only an address loses its
    // colons.
    EXPECT_EQ(QuarnGameUtility::GetDeviceUniqueIdentifier(WriteAddressFile("aa:bb")), "9774d56d:682e549c");
    Snow::AndroidBridge::SetSecureAndroidIdSource([] { return std::optional<std::string>(); });
    // An absent id gives an empty result without an error, even though the address file could have
    // answered.
    EXPECT_EQ(QuarnGameUtility::GetDeviceUniqueIdentifier(WriteAddressFile("aa:bb")), "");
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 0);
}

TEST_F(DeviceIdentifierTest, AnUnreadableAddressFileGivesThirtyTwoZerosAndAnError)
{
    const std::string zeros(32, '0');
    // A missing file and an empty one both end in the zeros, and each logs one error, hence the
    // count of 2 below.
    EXPECT_EQ(QuarnGameUtility::GetDeviceUniqueIdentifier("/nonexistent/snow/address"), zeros);
    EXPECT_EQ(QuarnGameUtility::GetDeviceUniqueIdentifier(WriteAddressFile("")), zeros);
    ASSERT_EQ(m_log.Count(Snow::LogLevel::Error), 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    for (const auto& line : m_log.Lines()) EXPECT_EQ(line.text.rfind("Error : ", 0), 0u) << line.text;
}

TEST(QuarnGameUtility, UnixTimestampsAroundTheEpochRoundDown)
{
    // Stamps are floored, not truncated: 1.9 seconds after the epoch gives 1, but half a second
    // before it gives -1, where truncation would give 0. The last row is the first moment of year
    // 1.
    const std::pair<DateTime, double> cases[] = {
        {Utc(1970, 1, 1, 0, 0, 0), 0},
        {Utc(1970, 1, 1, 0, 0, 1, 900000), 1},
        {Utc(1969, 12, 31, 23, 59, 59, 500000), -1},
        {Utc(1969, 12, 31, 23, 59, 58), -2},
        {Utc(2001, 9, 9, 1, 46, 40), 1e9},
        {Utc(1, 1, 1, 0, 0, 0), -62135596800.0},
    };
    for (const auto& [date, stamp] : cases)
        EXPECT_EQ(QuarnGameUtility::ConvertToUnixTimestamp(date), stamp) << stamp;

    // The way back keeps fractions: -1.5 is half past second 58 on the last day of 1969. Halves
    // and quarters are exact in binary, so plain equality works.
    EXPECT_EQ(QuarnGameUtility::ConvertFromUnixTimestamp(0), Utc(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(QuarnGameUtility::ConvertFromUnixTimestamp(-1.5), Utc(1969, 12, 31, 23, 59, 58, 500000));
    EXPECT_EQ(QuarnGameUtility::ConvertFromUnixTimestamp(1e9 + 0.25), Utc(2001, 9, 9, 1, 46, 40, 250000));
}

TEST(QuarnGameUtility, TimestampsOutsideTheDateRangeThrow)
{
    // 1e12 seconds is more than 31,000 years after 1970 and -1e11 more than 3,100 years before it.
    // NaN needs its own row because it compares false with every bound.
    for (double bad : {1e12, -1e11, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(QuarnGameUtility::ConvertFromUnixTimestamp(bad), std::out_of_range) << bad;
}

TEST(QuarnGameUtility, CountryLookUpsFallBackToTheUnitedStates)
{
    const std::pair<SystemLanguage, const char*> names[] = {
        {SystemLanguage::Bulgarian, "Benin"},
        {SystemLanguage::Czech, "Hong Kong"},
        {SystemLanguage::Basque, "United States"},
        {SystemLanguage::Hungarian, "Hungary"},
        {SystemLanguage::ChineseTraditional, "Taiwan"},
        {SystemLanguage::Faroese, "Faroe Islands"},
        {static_cast<SystemLanguage>(99), "United States"},
    };
    for (const auto& [language, name] : names)
        EXPECT_EQ(QuarnGameUtility::GetCountryName(language), name) << static_cast<int>(language);
    EXPECT_EQ(QuarnGameUtility::GetCountryAbbrName(SystemLanguage::Catalan), "ES");
    EXPECT_EQ(QuarnGameUtility::GetCountryAbbrName(static_cast<SystemLanguage>(-3)), "US");
    // This overload takes a country code instead of a language; an unknown or empty code gets the
    // same fallback.
    EXPECT_EQ(QuarnGameUtility::GetCountryName("XX"), "United States");
    EXPECT_EQ(QuarnGameUtility::GetCountryName(""), "United States");
    EXPECT_EQ(QuarnGameUtility::GetCountryName("RU"), "Russian Federation");
}

TEST(QuarnGameUtility, AllSystemLanguagesComeInTableOrderWithHungarianLast)
{
    const std::vector<SystemLanguage> all = QuarnGameUtility::GetAllSystemLanguage();
    ASSERT_EQ(all.size(), 43u);
    EXPECT_EQ(all.front(), SystemLanguage::Afrikaans);
    // Hebrew and Icelandic are neighbours at 17 and 18, so Hungarian does not sit between them; it
    // follows Unknown at index 42.
    EXPECT_EQ(all[17], SystemLanguage::Hebrew);
    EXPECT_EQ(all[18], SystemLanguage::Icelandic);
    EXPECT_EQ(all[41], SystemLanguage::Unknown);
    EXPECT_EQ(all.back(), SystemLanguage::Hungarian);
}

namespace
{
// A unit that can be copied. Its value shows whether a copy carries component data along or starts
// again from the default 0.
class RowUnit : public Snow::Component, public Snow::ICloneable
{
public:
    int value = 0;
    Snow::Component* CloneTo(Snow::SceneObject& copy) const override
    {
        RowUnit* c = copy.AddComponent<RowUnit>();
        c->value = value;
        return c;
    }
    void CopyFrom(const Snow::Component& original) override
    {
        // The cast is unchecked, so the caller must pass a RowUnit.
        value = static_cast<const RowUnit&>(original).value;
    }
};

// Lacks ICloneable, which makes an object that holds it impossible to copy.
class Plain : public Snow::Component
{
};

class QuarnGameUtilityUITest : public SnowTest::UITest
{
protected:
    QuarnGameUtilityUITest()
    {
        Snow::Resources::RegisterTemplate("Test/RowUnit",
                                          [](Snow::Scene& scene)
                                          {
                                              Snow::RectTransform* rt =
                                                  Snow::RectTransform::Create(scene, "Row");
                                              // A placement other than the origin, so that a copy
                                              // which lost its local position would be noticed.
                                              rt->GetTransform().SetLocalPosition({3, 4, 0});
                                              rt->GetSceneObject().AddComponent<RowUnit>();
                                              return &rt->GetSceneObject();
                                          });
    }
};
}  // namespace

TEST_F(QuarnGameUtilityUITest, RaycastResultsAtThePointerComeFrontMostFirst)
{
    Snow::Canvas* canvas = MakeCanvas();
    MakeImage(*canvas, "Back", {0, 0}, {300, 300});
    MakeImage(*canvas, "Front", {0, 0}, {100, 100});
    // The pointer rests where both images overlap. Front was made after Back, so it is drawn over
    // it and must be the first hit.
    PointerFrame({540, 960}, false);

    const auto hits = QuarnGameUtility::GetEventSystemRaycastResults();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->GetName(), "Front");
    EXPECT_EQ(hits[1].gameObject->GetName(), "Back");
}

TEST_F(QuarnGameUtilityUITest, CreateUIObjsMakesActiveCopiesUnderTheParentKeepingTheirLocalPlacement)
{
    Snow::Canvas* canvas = MakeCanvas();
    Snow::RectTransform* list = MakeRect(*canvas, "List", {100, 0}, {300, 300});
    Snow::SceneObject* unitObj = GetScene().Instantiate("Test/RowUnit", &list->GetTransform());
    // The unit is switched off so that active copies prove CreateUIObjs turns them on.
    unitObj->SetActive(false);
    RowUnit* unit = unitObj->GetComponent<RowUnit>();

    const auto rows = QuarnGameUtility::CreateUIObjs(&list->GetTransform(), unit, 3);
    ASSERT_EQ(rows.size(), 3u);
    for (RowUnit* row : rows)
    {
        ASSERT_NE(row, unit);
        EXPECT_TRUE(row->GetSceneObject().ActiveSelf());
        EXPECT_EQ(row->GetTransform().GetParent(), &list->GetTransform());
        EXPECT_EQ(row->GetTransform().LocalPosition(), Snow::Vector3(3, 4, 0));
    }
    // The unit itself and its three copies.
    EXPECT_EQ(list->GetTransform().ChildCount(), 4);

    EXPECT_TRUE(QuarnGameUtility::CreateUIObjs(&list->GetTransform(), unit, 0).empty());
    // A null parent is allowed and leaves the copy at the top of the scene.
    const auto loose = QuarnGameUtility::CreateUIObjs<RowUnit>(nullptr, unit, 1);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0]->GetTransform().GetParent(), nullptr);
}

TEST_F(QuarnGameUtilityUITest, CreateUIObjsCopiesTheUnitAsItIsNowWithOrWithoutATemplate)
{
    Snow::Canvas* canvas = MakeCanvas();
    Snow::RectTransform* list = MakeRect(*canvas, "List", {100, 0}, {300, 300});
    RowUnit* fromTemplate =
        GetScene().Instantiate("Test/RowUnit", &list->GetTransform())->GetComponent<RowUnit>();
    // No template stands behind this one, and its child carries a value of its own for the check
    // at the end.
    RowUnit* handMade = GetScene().CreateObject("HandMade")->AddComponent<RowUnit>();
    GetScene().CreateObject("Child", &handMade->GetTransform())->AddComponent<RowUnit>()->value = 9;
    for (RowUnit* unit : {fromTemplate, handMade})
    {
        // Each edit differs from what the template gives, so a copy rebuilt from the template
        // would show value 0 and position (3, 4, 0) instead.
        unit->value = 42;
        unit->GetSceneObject().SetName("Edited");
        unit->GetTransform().SetLocalPosition({5, 6, 7});
        unit->GetSceneObject().SetActive(false);
        const auto rows = QuarnGameUtility::CreateUIObjs(&list->GetTransform(), unit, 2);
        ASSERT_EQ(rows.size(), 2u);
        for (RowUnit* row : rows)
        {
            EXPECT_NE(row, unit);
            EXPECT_EQ(row->value, 42);
            EXPECT_EQ(row->GetSceneObject().GetName(), "Edited");
            EXPECT_EQ(row->GetTransform().LocalPosition(), Snow::Vector3(5, 6, 7));
            EXPECT_TRUE(row->GetSceneObject().ActiveSelf());
            EXPECT_EQ(row->GetTransform().GetParent(), &list->GetTransform());
        }
    }
    // Copies are deep: the child comes along with its 9, not with the 42 of its parent.
    const auto copy = QuarnGameUtility::CreateUIObjs<RowUnit>(nullptr, handMade, 1);
    ASSERT_EQ(copy.size(), 1u);
    ASSERT_EQ(copy[0]->GetTransform().ChildCount(), 1);
    EXPECT_EQ(copy[0]->GetTransform().Children()[0]->GetSceneObject().GetComponent<RowUnit>()->value, 9);
}

TEST_F(QuarnGameUtilityUITest, CreateUIObjsOfAUnitThatCannotBeCopiedLogsAndMakesNothing)
{
    Snow::SceneObject* odd = GetScene().CreateObject("Odd");
    odd->AddComponent<RowUnit>();
    // The component that can't be copied sits on a child, so looking at the unit alone would not
    // find it.
    GetScene().CreateObject("Inner", &odd->GetTransform())->AddComponent<Plain>();
    // The count before and after must match: a refused copy may not leave half-made objects in the
    // scene.
    const size_t before = GetScene().ObjectCount();
    EXPECT_TRUE(QuarnGameUtility::CreateUIObjs(nullptr, odd->GetComponent<RowUnit>(), 2).empty());
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error,
                          "[Scene] - \"Odd\" holds a component that cannot be copied; no copy was made."));
    EXPECT_EQ(GetScene().ObjectCount(), before);
    // A null unit gives an empty list too.
    EXPECT_TRUE(QuarnGameUtility::CreateUIObjs<RowUnit>(nullptr, nullptr, 2).empty());
}
