const systemDark = window.matchMedia('(prefers-color-scheme: dark)');

export function isDark(theme) {
  return theme === 'dark' || (theme === 'system' && systemDark.matches);
}

export function applyTheme(theme) {
  document.documentElement.dataset.theme = isDark(theme) ? 'dark' : 'light';
}

export function onSystemThemeChange(listener) {
  systemDark.addEventListener('change', listener);
}

const prefersReducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

export function scrollBehavior() {
  return prefersReducedMotion.matches ? 'instant' : 'smooth';
}

// Paper is light whatever the screen shows; the screen's theme comes back afterwards.
export function printInLight(currentTheme) {
  window.addEventListener('beforeprint', () => {
    document.documentElement.dataset.theme = 'light';
  });
  window.addEventListener('afterprint', () => applyTheme(currentTheme()));
}
