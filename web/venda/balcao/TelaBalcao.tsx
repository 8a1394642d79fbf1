// "/balcao": the counter sale. A seller types codes and quantities into an editable
// grid, sees each line's local stock and which other open sales ask for the same
// product, and finishes by taking the payment or recording the agreed one.
import { Store } from 'lucide-react'
import { useEffect, useMemo, useRef } from 'react'
import { useTraducao } from '../../shell/i18n'
import { AppScreen, useSaidaDaTela } from '../../shell/quadro'
import { overlayAberto } from '../../shell/ui'
import { BarraDeAbas } from '../checkout/BarraDeAbas'
import { DialogosDoCheckout } from '../checkout/DialogosDoCheckout'
import { useMenuDeAcoes } from '../checkout/MenuDeAcoes'
import { TelaLivre } from '../checkout/TelaLivre'
import { useTelaDeVenda, type TelaDeVenda } from '../checkout/useTelaDeVenda'
import { CabecalhoDoBalcao } from './CabecalhoDoBalcao'
import { GradeDoBalcao, type ControleDaGrade } from './GradeDoBalcao'
import { pedidosEmOutrasAbas } from './regrasDaGrade'
import { useSaldosDaVenda } from './useSaldosDaVenda'

/**
 * Whenever the page loses the focus and, a frame later, nothing holds it and no dialog
 * is open, the grid takes it back at its cursor.
 */
export function useGuardiaoDoFoco(retomar: () => void): void {
  const ref = useRef(retomar)
  ref.current = retomar
  useEffect(() => {
    let quadro = 0
    const verificar = () => {
      cancelAnimationFrame(quadro)
      quadro = requestAnimationFrame(() => {
        const ativo = document.activeElement
        if ((ativo === null || ativo === document.body) && !overlayAberto()) ref.current()
      })
    }
    document.addEventListener('focusout', verificar)
    const observador = new MutationObserver(verificar)
    observador.observe(document.body, { childList: true })
    return () => {
      cancelAnimationFrame(quadro)
      document.removeEventListener('focusout', verificar)
      observador.disconnect()
    }
  }, [])
}

function Conteudo({ tela }: { tela: TelaDeVenda }) {
  const { abas, venda, bipagem, itens, acoes, cabecalho } = tela
  const grade = useRef<ControleDaGrade>(null)
  useSaidaDaTela(acoes.sair)
  const saldos = useSaldosDaVenda(abas.vendas, tela.pdv)
  const outras = useMemo(() => pedidosEmOutrasAbas(abas.vendas, abas.ativa), [abas.vendas, abas.ativa])
  useGuardiaoDoFoco(() => grade.current?.retomarFoco())
  if (!venda)
    return <TelaLivre caixa={tela.caixa} layout="balcao" vendaLiberada={tela.vendaLiberada} aoNovaVenda={() => acoes.executar('novaVenda')} aoExecutar={acoes.executar} />
  return (
    <div className="flex h-full min-h-0 flex-col">
      <BarraDeAbas vendas={abas.vendas} ativa={abas.ativa} aoAtivar={abas.setAtiva} aoFechar={abas.fechar.pedir} aoNova={() => acoes.executar('novaVenda')} />
      <CabecalhoDoBalcao venda={venda} cabecalho={cabecalho} totais={tela.totais} cpfNaNota={tela.operaCaixa} aoDevolverFoco={() => grade.current?.retomarFoco()} />
      <GradeDoBalcao
        ref={grade}
        venda={venda}
        bipagem={bipagem}
        itens={itens}
        aoRemover={(s) => itens.confirmandoRemocao.pedir(s)}
        aoConcluir={() => acoes.executar('fecharVenda')}
        aoInutilizar={() => acoes.executar('cancelamento')}
        aoSair={acoes.sair}
        beneficios={tela.beneficios}
        participa={tela.participa}
        saldos={saldos}
        outrasAbas={outras}
        aoSelecionarLinha={tela.setItemSelecionado}
      />
    </div>
  )
}

const icone = <Store />

export function TelaBalcao() {
  const { t } = useTraducao()
  const tela = useTelaDeVenda('balcao', { teclado: 'grade' })
  const menu = useMenuDeAcoes({ aoEscolher: tela.acoes.executar, aoSair: tela.acoes.sair, ocultar: tela.ocultas })
  const { venda, acoes } = tela
  return (
    <AppScreen title={t('balcao.titulo')} icon={icone} menu={menu}>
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
