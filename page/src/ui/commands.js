// What the toolbar, the keys and the host's actions can ask for, by name.
import { renderAllDeferred } from '../render/index.js';
import { exportHtml } from './export-html.js';
import { post } from './host.js';
import { t } from './i18n.js';
import { closeMenus } from './menu.js';
import { ZOOM_STEPS } from './settings.js';

function zoomStep(current, direction) {
  const index = ZOOM_STEPS.indexOf(current);
  return ZOOM_STEPS[Math.max(0, Math.min(ZOOM_STEPS.length - 1, index + direction))];
}

export function createCommands({ reader, settings, find, settingsPanel, container, toasts }) {
  const shown = () => reader.message !== null;
  // Print and export show everything, including what is drawn only near the view.
  const complete = async (then) => {
    try {
      await renderAllDeferred(container);
      await then();
    } catch (error) {
      console.error(error);
      toasts.show(t('prepareFailed'), 'error');
    }
  };
  const commands = {
    open: () => post({ type: 'open' }),
    reload: () => shown() && post({ type: 'reload' }),
    back: () => post({ type: 'navigate', direction: 'back' }),
    forward: () => post({ type: 'navigate', direction: 'forward' }),
    find: () => shown() && find.open(),
    print: () => shown() && complete(() => post({ type: 'print' })),
    exportHtml: () => shown() && complete(async () => {
      const { name } = reader.message;
      post({ type: 'exportHtml', content: await exportHtml({ container, title: name }), name });
    }),
    zoomIn: () => settings.change({ zoom: zoomStep(settings.values.zoom, 1) }),
    zoomOut: () => settings.change({ zoom: zoomStep(settings.values.zoom, -1) }),
    zoomReset: () => settings.change({ zoom: 100 }),
    outline: () => settings.change({ outlineOpen: !settings.values.outlineOpen }),
    settings: () => settingsPanel.open(),
    fullscreen: () => post({ type: 'fullscreen' }),
    escape: () => closeMenus() || find.close(),
  };
  return (name) => commands[name]?.();
}
