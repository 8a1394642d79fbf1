// Hosts every cash-register dialog of a sale screen for its menu, so the checkout and
// counter screens render one element and pass the menu to their actions.
import { VisualizadorPdf } from '../../impressao/servico'
import { useTraducao } from '../../shell/i18n'
import { ConfirmDialog, SoQuandoAberto } from '../../shell/ui'
import { DialogoValePresente } from '../vales/DialogoValePresente'
import { DialogoAbrirCaixa } from './DialogoAbrirCaixa'
import { DialogoCambio } from './fechamento/DialogoCambio'
import { DialogoFechamentoCaixa } from './fechamento/DialogoFechamentoCaixa'
import { ResumoFechamentoCaixa } from './fechamento/ResumoFechamentoCaixa'
import { DialogoNovoMovimento } from './movimentos/DialogoNovoMovimento'
import { ListaMovimentos } from './movimentos/ListaMovimentos'
import { DialogoRecebimento } from '../recebimento/DialogoRecebimento'
import type { MenuDoCaixa } from './useMenuDoCaixa'

export function PainelDoCaixa({ menu }: { menu: MenuDoCaixa }) {
  const { t } = useTraducao()
  const caixaId = menu.caixaServidorId
  const { movimento, fecharCaixa, resumoFechamento, pdf } = menu
  const abrirPdf = (url: string, titulo: string) => pdf.abrir({ url, titulo })
  return (
    <>
      <SoQuandoAberto aberto={menu.abrirCaixa.aberto}>
        <DialogoAbrirCaixa aberto={menu.abrirCaixa.aberto} fechar={menu.abrirCaixa.fechar} aoAbrir={menu.abrirCaixa.aoAbrir} />
      </SoQuandoAberto>
      {movimento.tipo && caixaId !== null ? (
        movimento.modo === 'lista' ? (
          <ListaMovimentos aberto tipo={movimento.tipo} caixaId={caixaId} fechar={movimento.fechar} aoPdf={abrirPdf} />
        ) : (
          <DialogoNovoMovimento aberto tipo={movimento.tipo} caixaId={caixaId} fechar={movimento.fechar} aoPdf={abrirPdf} />
        )
      ) : null}
      <SoQuandoAberto aberto={menu.valePresente.aberto}>
        <DialogoValePresente aberto={menu.valePresente.aberto} aoFechar={menu.valePresente.fechar} />
      </SoQuandoAberto>
      {menu.recebimento.aberto && caixaId !== null ? <DialogoRecebimento caixaId={caixaId} aoFechar={menu.recebimento.fechar} aoPdf={abrirPdf} /> : null}
      <SoQuandoAberto aberto={menu.cambio.aberto}>
        <DialogoCambio aberto={menu.cambio.aberto} fechar={menu.cambio.fechar} />
      </SoQuandoAberto>
      {caixaId !== null ? (
        <SoQuandoAberto aberto={fecharCaixa.aberto}>
          <DialogoFechamentoCaixa
            aberto={fecharCaixa.aberto}
            caixaId={caixaId}
            enviando={fecharCaixa.fechando}
            aoConfirmar={fecharCaixa.confirmar}
            fechar={fecharCaixa.fechar}
          />
        </SoQuandoAberto>
      ) : null}
      <SoQuandoAberto aberto={fecharCaixa.offline.perguntando}>
        <ConfirmDialog
          aberta={fecharCaixa.offline.perguntando}
          titulo={t('caixa.fechamento.offlineTitulo')}
          descricao={t('caixa.fechamento.offlineTexto')}
          aoResponder={(sim) => (sim ? fecharCaixa.offline.confirmar() : fecharCaixa.offline.cancelar())}
        />
      </SoQuandoAberto>
      {resumoFechamento.atual ? (
        <ResumoFechamentoCaixa
          caixaId={resumoFechamento.atual.caixaId}
          resumo={resumoFechamento.atual.resumo}
          temImpressora={resumoFechamento.temImpressora}
          aoFechar={resumoFechamento.fechar}
          aoConcluir={resumoFechamento.concluir}
          aoImprimir={resumoFechamento.reimprimir}
          aoPdfDoServidor={(id) => resumoFechamento.reimprimir(id, 'cupom')}
        />
      ) : null}
      {resumoFechamento.perguntaDeImpressao}
      {pdf.atual ? <VisualizadorPdf url={pdf.atual.url} titulo={pdf.atual.titulo} aoFechar={pdf.fechar} /> : null}
    </>
  )
}
