#pragma once

#include <filesystem>

/// System folders by the identifiers desktop platforms give them (so values set in a scene keep their
/// meaning): 0 is the desktop.
enum class SpecialFolder : int
{
    Desktop = 0,
    MyDocuments = 5,
    MyPictures = 39,
    UserProfile = 40,
};

/// Where the system folders are on this machine, after the XDG user-directory rules.
///
///     std::filesystem::path shots = SystemFolders::GetFolderPath(SpecialFolder::MyPictures);
class SystemFolders
{
public:
    /// The folder's path: its XDG user directory ($XDG_PICTURES_DIR and the like, else the entry of
    /// `user-dirs.dirs` in $XDG_CONFIG_HOME or ~/.config) when that folder exists; else the usual folder
    /// under home (~/Pictures) when it exists; else the home folder. `UserProfile`, and any identifier
    /// without a folder here (logged as a warning), is the home folder.
    static std::filesystem::path GetFolderPath(SpecialFolder folder);
    /// $HOME, else the account's home folder, else the working folder.
    static std::filesystem::path Home();
};
