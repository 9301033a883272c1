// The settings dialog: every control names its setting, and each change is saved at once.
import { FONT_SIZES, ZOOM_STEPS } from './settings.js';

const valueOf = (control) => {
  if (control.type === 'checkbox') return control.checked;
  if (control.type === 'range' || control.dataset.setting === 'zoom') return Number(control.value);
  return control.value;
};

export class SettingsPanel {
  #dialog;
  #settings;
  #controls;

  constructor({ dialog, settings }) {
    this.#dialog = dialog;
    this.#settings = settings;
    const zoom = dialog.querySelector('[data-setting="zoom"]');
    zoom.replaceChildren(...ZOOM_STEPS.map((step) => new Option(`${step}%`, String(step))));
    Object.assign(dialog.querySelector('[data-setting="fontSize"]'), FONT_SIZES);
    this.#controls = [...dialog.querySelectorAll('[data-setting]')];
    for (const control of this.#controls) {
      const event = control.type === 'range' ? 'input' : 'change';
      control.addEventListener(event, () => settings.change({ [control.dataset.setting]: valueOf(control) }));
    }
    dialog.querySelector('.dialog-close').addEventListener('click', () => dialog.close());
    settings.onChange((values) => this.#fill(values));
  }

  open() {
    this.#fill(this.#settings.values);
    this.#dialog.showModal();
  }

  #fill(values) {
    for (const control of this.#controls) {
      const value = values[control.dataset.setting];
      if (control.type === 'checkbox') control.checked = value;
      else control.value = String(value);
      const shown = control.parentElement.querySelector('output');
      if (shown) shown.textContent = `${value}px`;
    }
  }
}
