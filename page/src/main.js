// The page: the host's messages in, the reader's commands out.
import { Banner } from './ui/banner.js';
import { enableCodeCopy } from './ui/code-copy.js';
import { createCommands } from './ui/commands.js';
import { acceptDrops } from './ui/drop-zone.js';
import { Find } from './ui/find.js';
import { isHostMessage } from './ui/host-messages.js';
import { hasHost, listen } from './ui/host.js';
import { hostText, setLanguage, t } from './ui/i18n.js';
import { allowSitesOnClick } from './ui/image-sites.js';
import { SnapshotImages } from './ui/images.js';
import { bindKeys } from './ui/keys.js';
import { guardLinks } from './ui/links.js';
import { Outline } from './ui/outline.js';
import { Reader } from './ui/reader.js';
import { SettingsPanel } from './ui/settings-panel.js';
import { Settings } from './ui/settings.js';
import { StatusLine } from './ui/status-line.js';
import { applyTheme, isDark, onSystemThemeChange, printInLight } from './ui/theme.js';
import { Toasts } from './ui/toasts.js';
import { Toolbar } from './ui/toolbar.js';

const part = (name) => document.querySelector(`[data-ui="${name}"]`);
const scroller = part('scroller');
const container = part('document');

const settings = new Settings((values) => isDark(values.theme));
const reader = new Reader({ scroller, container, settings });
const toasts = new Toasts(part('toasts'));
const banner = new Banner(part('banner'));
const images = new SnapshotImages({ container, banner });
const outline = new Outline({
  panel: part('outline'), list: part('outline-list'), scroller, onSelect: (element) => reader.goTo(element),
});
const find = new Find({ bar: part('find'), container, scroller });
const statusLine = new StatusLine({ name: part('status-name'), details: part('status-details') });
const settingsPanel = new SettingsPanel({ dialog: part('settings'), settings });
const run = createCommands({ reader, settings, find, settingsPanel, container, toasts });
const toolbar = new Toolbar({
  element: part('toolbar'),
  menus: { recent: part('recent-menu'), theme: part('theme-menu') },
  settings,
});

settings.onChange((values, previous) => {
  applyTheme(values.theme);
  if (values.language !== previous.language) {
    setLanguage(values.language);
    statusLine.refresh();
  }
  toolbar.setZoom(values.zoom);
  toolbar.setOutlineOpen(values.outlineOpen);
  outline.setOpen(values.outlineOpen);
  if (values.zoom !== previous.zoom || values.fontSize !== previous.fontSize) reader.present(values);
  const shownDifferently = values.allowRemoteImages !== previous.allowRemoteImages
    || values.remoteImageSites.join(' ') !== previous.remoteImageSites.join(' ')
    || values.wrap !== previous.wrap || values.language !== previous.language;
  if (shownDifferently) reader.rerender();
});
onSystemThemeChange(() => {
  applyTheme(settings.values.theme);
  settings.syncDarkMode();
});

reader.on('document', (message) => {
  banner.clear();
  if (message.resourceWarning) banner.add(hostText(message.resourceWarningCode, message.resourceWarning));
  if (message.navigation) toolbar.setNavigation(message.navigation);
  if (message.recent) toolbar.setRecent(message.recent);
  toolbar.setDocument(true);
  statusLine.show(message);
  // A new version of the same document keeps its outline until it is rendered.
  if (!message.modified) outline.set([]);
  // Arrow and page keys scroll the document unless the reader is somewhere else.
  if (document.activeElement === document.body) scroller.focus({ preventScroll: true });
});
reader.on('rendered', (message, result) => {
  outline.set(result.headings);
  find.refresh();
  images.rendered(message, result);
});
reader.on('failed', () => toasts.show(t('renderFailed'), 'error'));

// The host follows "ready" with a document whenever it has one; an error or a navigation
// state before any document says that none is coming.
const noDocumentComing = () => {
  if (!reader.message) document.body.dataset.noDocument = '';
};

const handlers = {
  init: (message) => {
    settings.load(message.settings);
    toolbar.setRecent(message.recent);
    if (message.version) part('version').textContent = `Kestrune ${message.version}`;
  },
  document: (message) => reader.show(message),
  navigation: (message) => {
    toolbar.setNavigation(message);
    noDocumentComing();
  },
  resourcesPrepared: (message) => images.prepared(message),
  status: (message) => toasts.show(hostText(message.code, message.message), 'status'),
  error: (message) => {
    toasts.show(hostText(message.code, message.message), 'error');
    noDocumentComing();
  },
  action: (message) => run(message.action === 'historyBack' ? 'back' : 'forward'),
};

applyTheme(settings.values.theme);
printInLight(() => settings.values.theme);
setLanguage(settings.values.language);
reader.present(settings.values);
guardLinks({ container, onFragment: (fragment) => reader.goToFragment(fragment) });
enableCodeCopy(container);
allowSitesOnClick({ container, settings });
acceptDrops({ overlay: part('drop'), onUnsupported: () => toasts.show(t('dropUnsupported'), 'error') });
bindKeys(run);
for (const button of document.querySelectorAll('[data-command]')) {
  button.addEventListener('click', () => run(button.dataset.command));
}

if (!hasHost) {
  toasts.show(t('noWebView'), 'error');
  noDocumentComing();
}
listen((message) => {
  if (!isHostMessage(message)) return;
  try {
    handlers[message.type](message);
  } catch (error) {
    // One message gone wrong must not close the channel for the next.
    console.error(error);
  }
});
