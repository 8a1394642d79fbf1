// "Sincronizar" of the opening dialog: a data sync now, so a register the server already
// has open arrives here; the store reads the state again once the download is applied.
import { sync } from '../../dados/sync'

export function sincronizarDados(): Promise<void> {
  return sync.agora('dados')
}
