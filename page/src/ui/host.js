// The one way out of the page: JSON messages to the native host.
const webview = window.chrome?.webview ?? null;

// Where the host serves the images of the shown document.
export const DOCUMENT_ORIGIN = 'https://doc.kestrune.invalid/';

export const hasHost = webview !== null;

export function post(message) {
  webview?.postMessage(message);
}

// Only the first object is read by the host; a runtime without the call cannot hand files over.
export function postWithObjects(message, objects) {
  if (typeof webview?.postMessageWithAdditionalObjects !== 'function') return false;
  webview.postMessageWithAdditionalObjects(message, objects);
  return true;
}

export function listen(receive) {
  if (!webview) return;
  webview.addEventListener('message', (event) => receive(event.data));
  webview.postMessage({ type: 'ready' });
}
