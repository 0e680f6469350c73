// Resource ids of the Windows program. Shared by res/Tovanel.rc and the C++ sources, so this file
// holds nothing but #define lines (the resource compiler reads it too).
#pragma once

// ---- String resources ------------------------------------------------------------------------------
#define IDS_OLE_INIT_FAILED             100   // shown when OLE cannot be initialised at start-up
#define ID_INDICATOR_SPACER             107   // status pane 4: three blanks give its width
#define ID_INDICATOR_STATUS             108   // status pane 5: eight blanks; its update handler writes pane 0

// ---- Main frame: menu, accelerators, icon and the document string share one id ---------------------
#define IDR_MAINFRAME                   128

// ---- Dialog templates ------------------------------------------------------------------------------
#define IDD_TOVANEL_FORM                101   // list pane form (the record grid)
#define IDD_MDF_REPAIR_FORM             103   // reader view form, empty and never shown
#define IDD_MESSAGE_DISPLAY             105   // picture pane form
#define IDD_ABOUT_US_FORM               106   // about pane form (right pane twin of the About dialog)
#define IDD_BROWSE                      130   // open-database dialog
#define IDD_FILE_SAVING                 132   // saving dialog
#define IDD_ABOUTBOX                    153   // About dialog
#define IDD_TEMP                        156   // invisible host of the splash screen

// ---- Toolbar resource (type 241: version, width, height, count, ids) --------------------------------
#define IDR_TOOLBAR                     154
#define RT_TOOLBAR_RESOURCE             241

// ---- Bitmaps ---------------------------------------------------------------------------------------
#define IDB_TOOLBAR_STRIP               135   // 24-bit strip of six 38 x 44 buttons, transparent RGB(12,12,12)
#define IDB_MESSAGE_DISPLAY             136   // picture pane, 1061 x 889
#define IDB_ABOUT                       142   // About dialog skin, 401 x 289
#define IDB_BROWSE                      143   // open-database dialog skin, 512 x 210
#define IDB_FILE_SAVING                 144   // saving dialog skin, 803 x 574

// ---- Controls --------------------------------------------------------------------------------------
// List pane (101)
#define IDC_RECORD_LIST                 1004
// Picture pane (105)
#define IDC_MESSAGE_PICTURE             1015
// Open-database dialog (130)
#define IDC_SELECT_FILE                 1000
#define IDC_FILE_PATH                   1001
#define IDC_START                       1002
#define IDC_BROWSE_PICTURE              1023
// Saving dialog (132)
#define IDC_SAVE_PROGRESS_CURRENT       1006
#define IDC_SAVE_PROGRESS_OVERALL       1007
#define IDC_SAVE_PATH_VALUE             1008
#define IDC_SAVE_OBJECT_NAME_VALUE      1010
#define IDC_SAVE_OBJECT_TYPE_VALUE      1012
#define IDC_SAVE_PICTURE                1024
#define IDC_SAVE_PATH_LABEL             1005
#define IDC_SAVE_OBJECT_TYPE_LABEL      1025
#define IDC_SAVE_OBJECT_NAME_LABEL      1026
#define IDC_SAVE_STOP                   1027
#define IDC_SAVE_PAUSE                  1028
#define IDC_SAVE_OVERALL_GROUP          1029
#define IDC_SAVE_OVERALL_LABEL          1050
#define IDC_SAVE_RECORDS_LABEL          1053
#define IDC_SAVE_OBJECTS_LABEL          1054
#define IDC_SAVE_RECORDS_VALUE          1055
#define IDC_SAVE_OBJECTS_VALUE          1056
#define IDC_SAVE_CURRENT_LABEL          1059
// About dialog (153) and about pane (106)
#define IDC_ABOUT_PICTURE               1021
#define IDC_ABOUT_WEBSITE_LABEL         1034
#define IDC_ABOUT_SALES_LABEL           1035
#define IDC_ABOUT_WEBSITE1              1036
#define IDC_ABOUT_WEBSITE2              1037
#define IDC_ABOUT_SALES                 1038
#define IDC_ABOUT_SUPPORT               1039
#define IDC_ABOUT_SUPPORT_LABEL         1041
#define IDC_ABOUT_NOTICE                1052

// ---- Commands --------------------------------------------------------------------------------------
// The numbers of the standard file and application commands are the usual framework ones.
#define ID_HELP_F1                      32775   // F1
#define ID_TOOL_SAVE                    32780   // toolbar Save
#define ID_TOOL_STOP                    32781   // toolbar Stop
#define ID_TOOL_ABOUT                   32782   // toolbar About
#define ID_TOOL_EXIT                    32783   // toolbar Exit
#define ID_FILE_SAVE_DATA               32784   // menu Save
#define ID_FILE_STOP                    32787   // menu Stop
#define ID_TOOL_HELP                    32789   // toolbar Help
#define ID_FILE_OPEN                    57601
#define ID_FILE_SAVE                    57603   // never available
#define ID_FILE_SAVE_AS                 57604   // never available
#define ID_APP_ABOUT                    57664
#define ID_APP_EXIT                     57665   // asks the main window to close

// Status-bar indicators and the idle text of the framework's status bar.
#define IDS_IDLE_MESSAGE                57345   // "Ready"
#define ID_INDICATOR_CAPS               59137
#define ID_INDICATOR_NUM                59138
#define ID_INDICATOR_SCRL               59139
