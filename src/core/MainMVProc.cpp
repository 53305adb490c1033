#include "core/MainMVProc.h"

#include <QApplication>
#include <QPointer>

#include "core/CalendarWindow.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Password.h"
#include "core/StorageDialogs.h"
#include "core/TemplateChoice.h"
#include "base/Clock.h"
#include "forms/Router.h"
#include "forms/RunControlProc.h"
#include "forms/TForm.h"
#include "maintenance/SyncRunner.h"
#include "storage/CrashLeftovers.h"
#include "storage/SettingsRecord.h"
#include "storage/StorageUi.h"
#include "storage/TBLProc.h"

namespace mv {

namespace {

// The calendar with the template at CurrentTemplateIndex, or with the
// default layout (and no template name) when it is -1.
void ShowCurrentTemplate() {
    AppState& app = App();
    if (app.CurrentTemplateIndex == -1) {
        app.Settings.CurrentTemplateName.clear();
        ShowCalendar();
    } else {
        ApplyTemplate();
    }
}

}  // namespace

void StartClockTimer() {
    TForm& timers = TimerForm();
    if (!timers.Timer2.Exists(1))
        CreateControl(timers, {.Kind = ControlKind::Timer2, .Index = 1});
    if (QTimer* clock = timers.Timer2[1]) {
        clock->setInterval(1000);
        clock->start();
    }
}

void Main(const QString& dataDir, const QString& assets) {
    TheClock().Wait(2000);
    InitScreenMetrics();

    AppState& app = App();
    app.RegionRetries = 0;
    app.CurrentScheme = 0;
    app.ColorSchemes = {};
    ResetCalendarState();
    app.ColorSchemes[0] = {kSilver, 1, kBlack};
    app.ColorSchemes[1] = {Rgb(250, 210, 172), 1, kBlack};
    Cal().Settings.ArrangeWeekDays = 0;

    app.ProgramFolder = ResolveProgramFolder(dataDir);
    if (!app.storageUi) app.storageUi = MakeStorageDialogs();
    CleanCrashLeftovers(app.ProgramFolder);
    // Whatever a killed first start or a full disk left missing is filled in now.
    const SeedResult seeded = SeedDataFolder(app.ProgramFolder, assets);
    if (!seeded.ok())
        TheStorageUi().Notice(StorageFailure(QStringLiteral("The Data Folder Could Not Be Filled Completely\n") +
                                             seeded.failure +
                                             QStringLiteral("\nThe Calendar Starts With What Is There.")));
    // The organiser database: created empty when missing; one that cannot be
    // read is left as it is and the user is told at once, not at the first list.
    OpenEventDatabase();
    app.ShownDate = TheClock().Today();

    RunHook(TheCoreHooks().LoadTemplates);
    LoadSettings();
    MigrateLegacyPassword();

    app.CurrentTemplateIndex = FindTemplateIndex(app.TemplateLines, app.Settings.CurrentTemplateName);
    // With no template at all there is nothing to draw from: the default
    // layout stays.
    if (app.Settings.RandomTemplate == 1 && app.CurrentTemplateIndex >= 0)
        app.CurrentTemplateIndex = ChooseRandomTemplate(static_cast<int>(app.TemplateLines.size()) - 1,
                                                        TheClock().Now().time().second(), ReseededDraw);

    BuildCalendarWindow();
    ShowCurrentTemplate();
    InstallMessageHook();
    // Today's reminders, the start-up kinds and those missed while the
    // program was not running: looked for once the calendar shows, so that a
    // file of a million events never holds it back; they come from the first
    // tick of the reminder engine on.
    RunHook(TheCoreHooks().ScheduleReminders, app.ShownDate, 1);
    // With a sync account: a sync now, on a worker thread, and every N minutes.
    StartSyncRunner();
}

void TakeUpDataFiles() {
    AppState& app = App();
    RunHook(TheCoreHooks().LoadTemplates);
    LoadSettings();
    MigrateLegacyPassword();
    app.CurrentTemplateIndex = FindTemplateIndex(app.TemplateLines, app.Settings.CurrentTemplateName);
    if (CalendarForm()) ShowCurrentTemplate();
    RunHook(TheCoreHooks().ScheduleReminders, TheClock().Today(), 0);
}

void EndProgram() {
    StopSyncRunner();  // a running sync ends at its next batch, whole
    RemoveMessageHook();
    RunHook(TheCoreHooks().CloseMainMenu);
    for (TForm* form : AllForms()) form->Unload();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!qobject_cast<TForm*>(window)) window->close();
    QCoreApplication::quit();
}

}  // namespace mv
