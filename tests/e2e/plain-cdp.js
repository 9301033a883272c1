// A bare DevTools connection to one page, for what must happen without Playwright
// attached: Playwright holds every new window until it has set it up, and a window closed
// in that hold freezes the page that opened it.
import WebSocket from 'ws';

async function targets(port) {
  const response = await fetch(`http://127.0.0.1:${port}/json/list`);
  return response.json();
}

// The page targets the browser has, as { url, id }.
export async function pageTargets(port) {
  return (await targets(port)).filter((target) => target.type === 'page')
    .map(({ url, id }) => ({ url, id }));
}

// Resolves with { evaluate(expression), close() } on the page at url. Evaluations count as
// user gestures unless asked not to (input ends the page's largest-contentful-paint records).
export async function connectToPage(port, url, { userGesture = true } = {}) {
  const target = (await targets(port)).find((each) => each.type === 'page' && each.url === url);
  if (!target) throw new Error(`no page at ${url}`);
  const socket = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  let nextId = 0;
  const pending = new Map();
  socket.on('message', (data) => {
    const message = JSON.parse(data.toString());
    const settle = pending.get(message.id);
    if (!settle) return;
    pending.delete(message.id);
    settle(message);
  });
  socket.on('close', () => {
    for (const settle of pending.values()) settle({ error: { message: 'connection closed' } });
    pending.clear();
  });
  const send = (method, params) => new Promise((resolve, reject) => {
    const id = ++nextId;
    pending.set(id, (message) => (message.error
      ? reject(new Error(`${method}: ${message.error.message}`)) : resolve(message.result)));
    socket.send(JSON.stringify({ id, method, params }));
  });
  return {
    async evaluate(expression) {
      const { result, exceptionDetails } = await send('Runtime.evaluate',
        { expression, returnByValue: true, userGesture });
      if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
      return result.value;
    },
    close: () => socket.close(),
  };
}
