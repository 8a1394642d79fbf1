export { criarRoteador, queryClientAtual, rotaRaiz, arvoreDeRotas, type Roteador } from './roteador'
export { provedoresDaRaiz } from './raiz'
export { buscaConsultarPreco, buscaNotificacoes, buscaPessoa, inteiroPositivo } from './busca'
