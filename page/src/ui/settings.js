// The settings object the host stores for the page. It is replaced whole on every
// change, so members the page does not know survive untouched.
import { remoteImageSite } from '../render/urls.js';
import { post } from './host.js';

export const ZOOM_STEPS = [50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300];
export const FONT_SIZES = { min: 12, max: 24 };
const MAX_BYTES = 32_767;
// Host names are at most 253 characters: the list stays well inside the settings limit.
const MAX_SITES = 64;

const DEFAULTS = {
  theme: 'system',
  language: 'ja',
  autoReload: true,
  allowRemoteImages: false,
  remoteImageSites: [],
  zoom: 100,
  fontSize: 16,
  outlineOpen: false,
  wrap: true,
};

const pick = (value, allowed, fallback) => (allowed.includes(value) ? value : fallback);
const flag = (value, fallback) => (typeof value === 'boolean' ? value : fallback);

// Host names as the browser writes them, each once; the newest are kept.
function sites(value) {
  if (!Array.isArray(value)) return [];
  const kept = new Set(value.filter((site) => typeof site === 'string' && remoteImageSite(`https://${site}/`) === site));
  return [...kept].slice(-MAX_SITES);
}

function normalize(raw) {
  const size = Math.round(Number(raw.fontSize));
  return {
    theme: pick(raw.theme, ['light', 'dark', 'system'], DEFAULTS.theme),
    language: pick(raw.language, ['ja', 'en'], DEFAULTS.language),
    autoReload: flag(raw.autoReload, DEFAULTS.autoReload),
    allowRemoteImages: flag(raw.allowRemoteImages, DEFAULTS.allowRemoteImages),
    remoteImageSites: sites(raw.remoteImageSites),
    zoom: pick(raw.zoom, ZOOM_STEPS, DEFAULTS.zoom),
    fontSize: size >= FONT_SIZES.min && size <= FONT_SIZES.max ? size : DEFAULTS.fontSize,
    outlineOpen: flag(raw.outlineOpen, DEFAULTS.outlineOpen),
    wrap: flag(raw.wrap, DEFAULTS.wrap),
  };
}

const byteLength = (value) => new TextEncoder().encode(JSON.stringify(value)).length;

export class Settings {
  #stored = {};
  #values = normalize({});
  #listeners = [];
  #effectiveDark;

  // effectiveDark(values) tells whether the page shows the dark theme for those values.
  constructor(effectiveDark) {
    this.#effectiveDark = effectiveDark;
  }

  get values() {
    return this.#values;
  }

  onChange(listener) {
    this.#listeners.push(listener);
  }

  load(stored) {
    this.#stored = { ...stored };
    this.#apply(normalize(stored));
    this.syncDarkMode();
  }

  change(patch) {
    const next = normalize({ ...this.#values, ...patch });
    this.#update({ ...next, darkMode: this.#effectiveDark(next) });
    this.#apply(next);
  }

  // The host reads darkMode for its title bar, a missing one as false.
  syncDarkMode() {
    const dark = this.#effectiveDark(this.#values);
    if ((this.#stored.darkMode === true) !== dark) this.#update({ darkMode: dark });
  }

  #apply(values) {
    const previous = this.#values;
    this.#values = values;
    for (const listener of this.#listeners) listener(values, previous);
  }

  #update(patch) {
    const before = JSON.stringify(this.#stored);
    let settings = { ...this.#stored, ...patch };
    // Members of unknown origin are what could push the object over the host's limit.
    if (byteLength(settings) > MAX_BYTES) settings = { ...normalize(settings), darkMode: settings.darkMode };
    this.#stored = settings;
    if (JSON.stringify(settings) !== before) post({ type: 'settings', settings });
  }
}
