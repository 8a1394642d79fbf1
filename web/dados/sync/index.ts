// Keeping the terminal's local copy in step with the back office: the data and access
// downloads, the version report, the session's sync and socket, the logo, and the watchers
// the login screen uses.
export { FaixaAcesso } from './FaixaAcesso'
export { acesso } from './acesso'
export { estadoDdl } from './estadoDdl'
export { informeVersao } from './informeVersao'
export { logo } from './logo'
export { ativarSyncDaSessao, desativarSyncDaSessao, ouvirRede } from './sessao'
export { socket } from './socket'
export { type EstadoParte, sync } from './sync'
export { useDownloadAcesso } from './useDownloadAcesso'
export { usePrimeiroSync } from './usePrimeiroSync'
