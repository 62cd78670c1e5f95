// The Access Database Project dialog: over the saved data source, the user opens a catalog of
// repositories and a repository in it, sees the project ids the repository holds and those of
// the open projects, writes an open project to the repository and reads one of its projects in,
// deletes a project or all resources from it, and creates and deletes repositories. The
// catalog and repository names become the saved ones only on OK.
#pragma once

#include "database/imex_session.h"
#include "database/repository.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ImexSettings;

namespace access_database_ids {
inline constexpr uint16_t Dialog = 6317;
inline constexpr uint16_t CreateRepository = 6318;
inline constexpr uint16_t DeleteRepository = 6319;
inline constexpr uint16_t DeleteProject = 6320;
inline constexpr uint16_t DeleteResources = 6321;
inline constexpr uint16_t Input = 6322;
inline constexpr uint16_t Output = 6323;
inline constexpr uint16_t CatalogName = 6324;
inline constexpr uint16_t RepositoryName = 6325;
inline constexpr uint16_t RepositoryProjects = 6326;
inline constexpr uint16_t OpenProjects = 6327;
inline constexpr uint16_t RepositoryProjectsLabel = 6328;
inline constexpr uint16_t Status = 6329;
inline constexpr uint16_t Fields = 6330;  // the Input/Output Fields dialog over the database lists
inline constexpr uint16_t Accept = 92;
inline constexpr uint16_t HelpButton = 8;
}  // namespace access_database_ids

inline constexpr const char* kDefaultCatalogName = "KW6CAT";

class AccessDatabaseDialog final : public StandardDialog {
public:
    // Connects with the saved connection settings and opens the saved catalog and repository.
    // When the connection or the data source's type table fails, the dialog has ended with 0
    // before it is shown.
    AccessDatabaseDialog(::Window* parent, ImexSettings& settings);
    ~AccessDatabaseDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    bool CanWork() const { return canWork_; }
    bool RepositoryOpen() const { return repositoryOpen_; }
    bool ResourcesExist() const { return resourcesExist_; }
    const std::string& SelectedId() const { return selectedId_; }
    // The catalog field's name taken into use; without force nothing happens when it is the
    // catalog in use.
    void OpenCatalog(bool force);
    // The same for the repository combo box's name.
    void OpenRepository(bool force);
    // The status line of a transfer.
    void SetTransferStatus(int16_t tableCode, const std::string& task, const std::string& resource);

private:
    std::string PendingCatalog() const;
    std::string PendingRepository() const;
    void Enable(uint16_t id, bool enabled);
    void FillProjectIdList();
    void ClearRepositoryState();
    void RefreshResourcesState();
    void ChooseRepositoryProject();
    void ChooseOpenProject();

    void CreateRepositoryNow();
    void DeleteRepositoryNow();
    void DeleteProjectNow();
    void DeleteResourcesNow();
    void InputNow();
    void OutputNow();
    void EditFieldsNow();
    // Connects with the saved settings and loads the type table: false when either failed.
    bool Connect();

    ImexSettings& settings_;
    ImexSession lists_;
    Edit catalogField_;
    ComboBox repositories_;
    ListBox repositoryProjects_;
    ListBox openProjects_;
    std::unique_ptr<RepositoryCatalog> catalog_;  // none while no catalog is usable
    std::string selectedId_;
    bool connected_ = false;
    bool canWork_ = true;
    bool repositoryOpen_ = false;
    bool resourcesExist_ = false;
};

// Runs the dialog modally on the owner: 1 OK, 2 Cancel, 0 when it could not work.
int16_t RunAccessDatabaseDialog(::Window* owner);
