// The closing panel over the real command table: the cases bridge the page's channel to
// a test host (`window.__hostInvocar`); the page loads the seeded shop into its database,
// signs the demo operator in, opens the cash register when asked, starts a sale with the
// asked lines and opens the closing. `?cena=dinheiro` shows the cash panel alone with a
// second currency; `?sim=<address>` reaches the simulator as the back office (gift cards),
// `?impressora=<queue>` prints there at once, `?modelo=4` makes the sale a quote,
// `?rascunho=<json>` stores that closing draft in the sale before the panel opens.
import { useState } from 'react'
import './estilos.css'
import { pdvStore } from '../../dados/pdv'
import { obterBanco } from '../../dados/sql'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { ajustes } from '../../shell/ajustes'
import { config } from '../../shell/config'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button, TooltipProvider } from '../../shell/ui'
import { checkoutService } from '../../venda/busca/checkoutService'
import { vendaService } from '../../venda/ciclo'
import { itemService } from '../../venda/itens/itemService'
import { criarAba } from '../../venda/regrasCarrinho'
import type { AbaVenda } from '../../venda/modeloVenda'
import type { Pagamento, ModoDeFechamento } from '../../venda/fechamento/pagamentos'
import { PainelFechamento, useFechamentoDaVenda } from '../../venda/fechamento/painel'
import { PainelDinheiro } from '../../venda/fechamento/painel/PainelDinheiro'
import { saldoDosPagamentos } from '../../venda/fechamento/pagamentos'
import { fechamentoVendaService } from '../../venda/fechamento/fechamentoVendaService'
import {
  PRODUTOS_DA_PAGINA,
  caixaAbertoSoAqui,
  entrarComoDemo,
  exporBanco,
  instalacaoDoDemo,
  ligarHostDoCaso,
  mostrarDepoisDe,
  semearProdutosDaPagina,
  semearTabelas,
  semente,
  usarMoedaPadrao,
} from '../semeadura'
import { montar, montarCena } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
    __pronto: boolean
  }
}
window.__eventos = []
window.__pronto = false

ligarHostDoCaso()
usarMoedaPadrao()
iniciarTraducoes()

const params = new URLSearchParams(location.search)
// Without a simulator of its own the page's back office is a closed port: a sale's upload
// fails and stays in the outbox, whatever else listens on the default address.
ajustes.baseApi = params.get('sim') ?? 'http://127.0.0.1:9'

async function semear(): Promise<AbaVenda> {
  await semearTabelas(semente())
  const db = await obterBanco()
  await db.execute('UPDATE parametros_venda SET venda_sem_estoque = 1')
  await db.execute(`UPDATE pdv SET active_checkout = 0, layout = 'pdv', perguntar_presente = $1`, [params.get('presente') === '1' ? 1 : 0]).catch(() =>
    db.execute(`UPDATE pdv SET active_checkout = 0, layout = 'pdv'`),
  )
  await semearProdutosDaPagina()
  if (params.get('caixa') !== '0') await caixaAbertoSoAqui(null, '2026-01-01T10:00:00.000Z')
  entrarComoDemo()
  await pdvStore.carregar()
  if (params.get('sim')) await instalacaoDoDemo()
  const impressora = params.get('impressora')
  if (impressora) await config.save({ ...config.getSettings(), impressoraEscPos: impressora, imprimirDavDireto: true })
  const modelo = params.get('modelo') ? Number(params.get('modelo')) : undefined
  let venda = criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null, modelo }))
  const n = Number(params.get('itens') ?? '3')
  for (const [id] of PRODUTOS_DA_PAGINA.slice(0, n)) {
    const r = await checkoutService.buscar(`2000000000${id}`)
    if (r.tipo !== 'um') throw new Error('produto ' + id + ': ' + r.tipo)
    venda = await itemService.registrar(venda, r.produto)
  }
  const cliente = params.get('cliente')
  if (cliente) {
    await db.execute('UPDATE vendas SET cliente_id = $1 WHERE hibrido_id = $2', [Number(cliente), venda.hibridoId])
    venda = { ...venda, cabecalho: { ...venda.cabecalho, cliente_id: Number(cliente) } }
    await db.execute('DELETE FROM crediario_cliente WHERE pessoa_id = $1', [Number(cliente)])
    await db.execute(
      "INSERT INTO crediario_cliente (id, pessoa_id, status, limite_bruto, limite_disponivel, dia_vencimento, dados, ativo) VALUES (99, $1, 'liberado', '1000', '1000', 10, $2, 1)",
      [Number(cliente), JSON.stringify({ formaPagamentos: [1, 2, 3], nParcelas: 2 })],
    )
  }
  const rascunho = params.get('rascunho')
  if (rascunho) await fechamentoVendaService.salvarRascunho(venda.hibridoId, JSON.parse(rascunho))
  await exporBanco()
  return venda
}

function Cena({ venda: inicial }: { venda: AbaVenda }) {
  const [venda, setVenda] = useState<AbaVenda | null>(inicial)
  const f = useFechamentoDaVenda({
    venda,
    modo: (params.get('modo') as ModoDeFechamento | null) ?? 'recebimento',
    nfce:
      params.get('nfce') === '1'
        ? { ativo: false, cpf: '', travado: false, aoAplicar: (ativo, cpf) => window.__eventos.push(['nfce', ativo, cpf]) }
        : undefined,
    aoFechar: (id) => {
      window.__eventos.push(['fechada', id])
      setVenda(null)
    },
  })
  return (
    <main className="p-6">
      <Button data-testid="abrir-fechamento" onClick={f.abrir}>
        fechar venda
      </Button>
      <PainelFechamento f={f} aoDevolverFoco={() => document.querySelector<HTMLElement>('[data-testid="abrir-fechamento"]')?.focus()} />
      {f.dialogoImpressao}
    </main>
  )
}

const moedas = [
  { moeda_id: 1, descricao: 'Real', simbolo: 'R$', operacao: '/', cambio: 1 },
  { moeda_id: 2, descricao: 'Dólar', simbolo: 'US$', operacao: '/', cambio: 5 },
]

function CenaDinheiro() {
  const [pagamentos, setPagamentos] = useState<Pagamento[]>([])
  const saldo = saldoDosPagamentos('100.00', pagamentos)
  return (
    <main className="flex h-[32rem] max-w-2xl flex-col p-6">
      <PainelDinheiro
        key={pagamentos.length}
        moedas={moedas}
        pagamentos={pagamentos}
        saldo={saldo}
        sugerido={saldo.restante}
        aoLancar={(p) => {
          window.__eventos.push(p)
          setPagamentos((a) => [...a, p])
        }}
      />
      <div data-testid="troco">{saldo.troco}</div>
    </main>
  )
}

if (params.get('cena') === 'dinheiro') {
  window.__pronto = true
  montar(
    <TooltipProvider>
      <CenaDinheiro />
    </TooltipProvider>,
  )
} else
  mostrarDepoisDe(
    semear,
    (venda) =>
      montarCena(
        <LiberacaoProvider>
          <Cena venda={venda} />
        </LiberacaoProvider>,
      ),
    { semeando: true },
  )
