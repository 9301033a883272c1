// A file dropped anywhere on the page is handed to the host; nothing dropped navigates.
import { postWithObjects } from './host.js';

const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');

export function acceptDrops({ overlay, onUnsupported }) {
  let depth = 0;
  const hide = () => {
    depth = 0;
    overlay.hidden = true;
  };
  window.addEventListener('dragenter', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    depth += 1;
    overlay.hidden = false;
  });
  window.addEventListener('dragleave', (event) => {
    if (!carriesFiles(event)) return;
    depth -= 1;
    if (depth <= 0) hide();
  });
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = carriesFiles(event) ? 'copy' : 'none';
  });
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    hide();
    const file = event.dataTransfer?.files?.[0];
    if (file && !postWithObjects({ type: 'drop' }, [file])) onUnsupported();
  });
}
