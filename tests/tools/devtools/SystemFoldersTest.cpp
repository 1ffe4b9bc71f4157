#include "engine/core/Log.h"
#include "tests/tools/devtools/TempHome.h"
#include "tools/devtools/SystemFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace SnowTest
{
namespace
{

struct FolderCase
{
    const char* what;
    SpecialFolder folder;
    std::function<void(TempHome&)> arrange;
    /// Expected folder under the temporary home; empty for the home folder itself.
    const char* expected;
};

TEST(SystemFolders, FindTheConfiguredFolderThenTheUsualOneThenHome)
{
    const FolderCase cases[] = {
        {"the variable names an existing folder", SpecialFolder::MyPictures,
         [](TempHome& h)
         {
             h.MakeFolder("Pictures");
             h.SetEnv("XDG_PICTURES_DIR", h.MakeFolder("Shots").string());
         },
         "Shots"},
        {"the variable may start with $HOME", SpecialFolder::MyPictures,
         [](TempHome& h)
         {
             h.MakeFolder("Shots");
             h.SetEnv("XDG_PICTURES_DIR", "$HOME/Shots");
         },
         "Shots"},
        {"a variable naming a missing folder falls back to ~/Pictures", SpecialFolder::MyPictures,
         [](TempHome& h)
         {
             h.MakeFolder("Pictures");
             h.SetEnv("XDG_PICTURES_DIR", (h.Path() / "Gone").string());
         },
         "Pictures"},
        {"the user-dirs file, last entry wins, comments ignored", SpecialFolder::MyPictures,
         [](TempHome& h)
         {
             h.MakeFolder("Bilder");
             h.MakeFolder("Pictures");
             h.WriteUserDirs(
                 "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Old\"\n"
                 "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
         },
         "Bilder"},
        {"the user-dirs file under $XDG_CONFIG_HOME", SpecialFolder::MyPictures,
         [](TempHome& h)
         {
             h.MakeFolder("Fotos");
             h.MakeFolder("Wrong");
             h.WriteUserDirs("XDG_PICTURES_DIR=\"$HOME/Wrong\"\n");
             h.SetEnv("XDG_CONFIG_HOME", h.MakeFolder("cfg").string());
             std::ofstream(h.Path() / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
         },
         "Fotos"},
        {"a relative entry in the user-dirs file is ignored", SpecialFolder::MyPictures,
         [](TempHome& h)
         {
             h.MakeFolder("Pictures");
             h.MakeFolder("relative");
             h.WriteUserDirs("XDG_PICTURES_DIR=\"relative\"\n");
         },
         "Pictures"},
        {"nothing configured: ~/Pictures", SpecialFolder::MyPictures,
         [](TempHome& h) { h.MakeFolder("Pictures"); }, "Pictures"},
        {"no pictures folder at all: home", SpecialFolder::MyPictures, [](TempHome&) {}, ""},
        {"identifier 0 is the desktop", SpecialFolder::Desktop,
         [](TempHome& h)
         {
             h.MakeFolder("Desktop");
             h.MakeFolder("Pictures");
         },
         "Desktop"},
        {"the home folder itself", SpecialFolder::UserProfile, [](TempHome& h) { h.MakeFolder("Pictures"); },
         ""},
    };
    for (const FolderCase& c : cases)
    {
        TempHome home;
        c.arrange(home);
        const std::filesystem::path expected = *c.expected ? home.Path() / c.expected : home.Path();
        EXPECT_EQ(SystemFolders::GetFolderPath(c.folder), expected) << c.what;
    }
}

TEST(SystemFolders, AnIdentifierWithoutAFolderHereIsHomeWithAWarning)
{
    TempHome home;
    Snow::LogCapture log;
    EXPECT_EQ(SystemFolders::GetFolderPath(static_cast<SpecialFolder>(14)), home.Path());
    EXPECT_TRUE(log.Has(Snow::LogLevel::Warning,
                        "[SystemFolders] - No folder 14 on this platform; using the home folder"));
}

}  // namespace
}  // namespace SnowTest
