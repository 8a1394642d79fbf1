// Keeping the terminal's local copy in step with the back office: the data and access
// downloads, the version report, and the watchers the login screen uses.
export { acesso, type ResultadoAcesso } from './acesso'
export { download, FALHA_CONFIRMAR, SEM_TOKEN_DOWNLOAD } from './download'
export { estadoDdl } from './estadoDdl'
export { FaixaAcesso } from './FaixaAcesso'
export { informeVersao } from './informeVersao'
export { useDownloadAcesso, type EstadoFaixaAcesso, type FaseAcesso } from './useDownloadAcesso'
export { imagem, nomeArquivoImagem, type ResultadoImagens } from './imagem'
export { logo } from './logo'
export { ativarSyncDaSessao, desativarSyncDaSessao, ouvirRede } from './sessao'
export { resumoPayload, socket, type ProvedorDeToken } from './socket'
export { escopoDoEvento, intervaloSync, sync, type EscopoSync, type EstadoParte, type EstadoSync } from './sync'
export { usePrimeiroSync, type EstadoPrimeiroSync } from './usePrimeiroSync'
