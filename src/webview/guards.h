// Guards that keep the web view on its one page: no navigation away, no frames, no new
// windows, no permissions, no downloads. Each returns S_OK.
#pragma once
#include "platform/com.h"

struct ICoreWebView2;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2DownloadStartingEventArgs;

namespace quorva {

// Cancels every top-level navigation but the app page (with or without a fragment); an
// address that cannot be read is cancelled too.
HRESULT navigationGuard(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args);
// Cancels every frame navigation.
HRESULT frameGuard(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args);
// Marks the request handled without a window: nothing opens.
HRESULT newWindowGuard(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args);
// Denies every permission without asking.
HRESULT permissionGuard(ICoreWebView2* sender, ICoreWebView2PermissionRequestedEventArgs* args);
// Cancels every download and hides the download interface.
HRESULT downloadGuard(ICoreWebView2* sender, ICoreWebView2DownloadStartingEventArgs* args);

}  // namespace quorva
