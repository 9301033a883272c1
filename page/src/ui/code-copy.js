import { copiedCode } from '../render/code-blocks.js';
import { post } from './host.js';
import { t } from './i18n.js';

const CONFIRMED = 1500;

export function enableCodeCopy(container) {
  container.addEventListener('click', (event) => {
    const button = event.target instanceof Element ? event.target.closest('.code-copy') : null;
    // Only a block our renderer made: raw HTML can dress up as one and hide text in it.
    const code = button && container.contains(button) ? copiedCode(button) : null;
    if (!code) return;
    post({ type: 'copy', text: code.textContent.replace(/\n$/, '') });
    const label = button.getAttribute('aria-label');
    button.dataset.copied = '';
    button.setAttribute('aria-label', t('copied'));
    setTimeout(() => {
      delete button.dataset.copied;
      button.setAttribute('aria-label', label);
    }, CONFIRMED);
  });
}
