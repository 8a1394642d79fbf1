// The README's "First run" walked literally, every value read from the README: an empty
// folder, the wizard answered as it says, the sign-in of its first operator, and its first
// sale in cash with the receipt at a CUPS queue.
import { ate, igual } from '../ambiente.mjs'
import { instalacaoComImpressora } from '../cups.mjs'
import { abrirCaixaPeloTeclado, bipar, digitar, instalarPeloAssistente, pagarEmDinheiro, recusarSegundaVia } from '../lojaNova.mjs'
import { lerPrimeiraExecucao } from '../primeiraExecucao.mjs'

const leiaMe = lerPrimeiraExecucao()
const FILA = 'Termica_Leia_Me'
const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let cups

caso('o assistente respondido como o README diz', async () => {
  await instalarPeloAssistente(amb, { usuario: leiaMe.conta.usuario, senha: leiaMe.conta.senha, empresa: leiaMe.empresa, nome: leiaMe.nomeDoTerminal })
  igual(amb.sim.dados.linhas.pdv.filter((p) => p.apelido === leiaMe.nomeDoTerminal).length, 1, 'o terminal no servidor')
})

caso('o primeiro operador do README entra', async () => {
  const [operador] = leiaMe.operadores
  await amb.entrar(operador.email, operador.senha)
})

caso('a primeira venda do README, em dinheiro, com o cupom na fila', async () => {
  const { saldo, cliente, codigo } = leiaMe.primeiraVenda
  await abrirCaixaPeloTeclado(amb, saldo)
  await amb.teclas('F5')
  await ate(() => amb.existe('[data-testid=dialogo-nova-operacao]'), 15000, 'a pergunta do cliente')
  await ate(() => amb.script(`return document.activeElement?.tagName === 'INPUT' && !!document.activeElement.closest('[data-testid=dialogo-nova-operacao]')`), 10000, 'busca do cliente com o foco')
  await digitar(amb, cliente)
  await amb.teclas('Enter')
  await ate(() => amb.existe('[data-resultados-cliente] [role=option]'), 15000, 'clientes achados')
  await amb.teclas('ArrowDown')
  await amb.teclas('Enter')
  await ate(async () => !(await amb.existe('[data-testid=dialogo-nova-operacao]')), 15000, 'a venda aberta depois do cliente')
  await bipar(amb, codigo)
  await ate(async () => (await amb.script(`return document.querySelectorAll('[data-testid=linha-item]').length`)) === 1, 20000, 'o item na venda')
  await amb.teclas('F6')
  await pagarEmDinheiro(amb)
  const cupom = await cups.trabalhoCom((t) => t.includes('DOCUMENTO AUXILIAR'), 30000, 'nenhum cupom na fila')
  await recusarSegundaVia(amb)
  igual(cupom.includes('Dinheiro'), true, 'pago em dinheiro')
  await ate(() => amb.sim.diario.documentos().some((d) => d.tipo === 'venda'), 30000, 'a venda no servidor')
})

export default {
  tela: { largura: 1280, altura: 800 },
  async preparar(ambiente) {
    amb = ambiente
    ;({ cups } = await instalacaoComImpressora(amb, 'leia-me', FILA, 'IMPRESSORA_COLUNAS=48\nIMPRIMIR_DAV_DIRETO=true\n'))
  },
  async encerrar() {
    await cups?.parar()
  },
  casos,
}
