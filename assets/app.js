// The contract page: it shows every message of the host as text and offers the
// commands a person needs to see the channel work. It stands in until the real
// front-end replaces the bundle.
'use strict';

(() => {
  const PREVIEW_LINES = 20;
  const SHOWN_LOG_ENTRIES = 200;

  // Every message of the host in arrival order, for tests attached to the page.
  const received = [];
  window.__kestruneLog = received;

  const notice = document.getElementById('notice');
  const log = document.getElementById('log');

  function showNotice(text, isError) {
    notice.textContent = text;
    notice.classList.toggle('error', isError);
    notice.hidden = false;
  }

  function showDocument(message) {
    const content = typeof message.content === 'string' ? message.content : '';
    document.getElementById('document-name').textContent = String(message.name ?? '');
    document.getElementById('document-details').textContent =
      [message.path, message.encoding].filter((part) => typeof part === 'string').join(' — ');
    document.getElementById('document-content').textContent =
      content.split('\n').slice(0, PREVIEW_LINES).join('\n');
    document.getElementById('document').hidden = false;
  }

  // A document's text can be megabytes: the log shows its size, not the text.
  function summary(message) {
    if (message === null || typeof message !== 'object') return JSON.stringify(message);
    if (message.type !== 'document' || typeof message.content !== 'string') {
      return JSON.stringify(message);
    }
    return JSON.stringify({ ...message, content: `(${message.content.length} characters)` });
  }

  function addLogEntry(message) {
    const entry = document.createElement('li');
    const type = message !== null && typeof message === 'object' ? message.type : typeof message;
    entry.textContent = `${type}: ${summary(message)}`;
    log.prepend(entry);
    while (log.children.length > SHOWN_LOG_ENTRIES) log.lastElementChild.remove();
  }

  function receive(message) {
    received.push(message);
    addLogEntry(message);
    if (message === null || typeof message !== 'object') return;
    if (message.type === 'document') showDocument(message);
    if (message.type === 'error' || message.type === 'status') {
      showNotice(String(message.message ?? ''), message.type === 'error');
    }
  }

  const webview = window.chrome && window.chrome.webview;
  const buttons = document.querySelectorAll('button[data-command]');
  if (!webview) {
    showNotice('window.chrome.webview がありません。Kestrune の中で開いてください。', true);
    for (const button of buttons) button.disabled = true;
    return;
  }

  webview.addEventListener('message', (event) => receive(event.data));
  for (const button of buttons) {
    button.addEventListener('click', () => webview.postMessage({ type: button.dataset.command }));
  }
  webview.postMessage({ type: 'ready' });
})();
