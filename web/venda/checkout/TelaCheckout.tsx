// "/checkout": the scanner-driven sale. The last scanned item large on the left, the
// lines on the right, the customer, the CPF on the note and the scanner line at the
// bottom, tabs for several open sales, and every dialog the actions need.
import { ShoppingCart } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { useFaixaSobOsAvisos } from '../../shell/ui'
import { BarraDeAbas } from './BarraDeAbas'
import { DialogosDoCheckout } from './DialogosDoCheckout'
import { useMenuDeAcoes } from './MenuDeAcoes'
import { PainelUltimoItem } from './PainelUltimoItem'
import { CamposDoCabecalho, FaixaDosBeneficios, LinhaDoCliente, LinhaDoCodigo } from './RodapeDaVenda'
import { TabelaDeItens } from './TabelaDeItens'
import { TelaLivre } from './TelaLivre'
import { useTelaDeVenda, type TelaDeVenda } from './useTelaDeVenda'

function Conteudo({ tela }: { tela: TelaDeVenda }) {
  const { abas, venda, bipagem, itens, acoes, cabecalho } = tela
  useSaidaDaTela(acoes.sair)
  // the scanner line, the customer and the channel and table are typed into and read all day,
  // and the benefits above them are read out to the customer: no toast goes over any of them
  const faixa = useFaixaSobOsAvisos()
  if (!venda)
    return <TelaLivre caixa={tela.caixa} layout="pdv" vendaLiberada={tela.vendaLiberada} aoNovaVenda={() => acoes.executar('novaVenda')} aoExecutar={acoes.executar} />
  return (
    <div className="flex h-full min-h-0 flex-col">
      <BarraDeAbas vendas={abas.vendas} ativa={abas.ativa} aoAtivar={abas.setAtiva} aoFechar={abas.fechar.pedir} aoNova={() => acoes.executar('novaVenda')} />
      <div className="grid min-h-0 flex-1 grid-cols-[minmax(16rem,22rem)_1fr]">
        <PainelUltimoItem destaque={bipagem.destaque} bipou={bipagem.destaque !== null} caixa={tela.caixa?.aberto ?? null} totais={tela.totais} />
        <section className="flex min-h-0 min-w-0 flex-col">
          <div className="min-h-0 flex-1 overflow-y-auto">
            <TabelaDeItens
              itens={venda.itens}
              destacada={bipagem.destaque?.item.sequencia ?? null}
              aoRemover={(s) => itens.confirmandoRemocao.pedir(s)}
              aoRemoverAjuste={(s) => itens.confirmandoAjuste.pedir(s)}
              aoAlterarReferencia={(s) => void itens.alterarReferencia(venda, s)}
            />
          </div>
          <div ref={faixa} className="shrink-0">
            <FaixaDosBeneficios beneficios={tela.beneficios} participa={tela.participa} />
            <div className="grid grid-cols-[minmax(0,1fr)_minmax(0,1.7fr)] gap-3 border-t bg-muted/30 p-3" data-testid="faixa-da-venda">
              <LinhaDoCliente venda={venda} cabecalho={cabecalho} operaCaixa={tela.operaCaixa} />
              <div className="flex min-w-0 flex-col gap-2">
                <LinhaDoCodigo linha={bipagem.linha} buscando={bipagem.buscando} />
                <CamposDoCabecalho venda={venda} cabecalho={cabecalho} />
              </div>
            </div>
          </div>
        </section>
      </div>
    </div>
  )
}

const icone = <ShoppingCart />

export function TelaCheckout() {
  const { t } = useTraducao()
  const tela = useTelaDeVenda('pdv')
  const menu = useMenuDeAcoes({ aoEscolher: tela.acoes.executar, aoSair: tela.acoes.sair, ocultar: tela.ocultas })
  const { venda, acoes } = tela
  return (
    <AppScreen title={t('venda.checkout.titulo')} icon={icone} menu={menu}>
      <Conteudo tela={tela} />
      <DialogosDoCheckout
        venda={venda}
        abas={tela.abas}
        cabecalho={tela.cabecalho}
        bipagem={tela.bipagem}
        itens={tela.itens}
        acoes={acoes}
        menu={tela.menu}
        armazenamentoId={venda?.cabecalho.armazenamento_id ?? null}
        tabelaPrecoId={venda?.cabecalho.tabela_preco_id ?? null}
        fechamento={tela.fechamento.painel}
        importacoes={tela.importacoes}
      />
    </AppScreen>
  )
}
