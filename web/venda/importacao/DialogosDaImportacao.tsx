// The dialogs that bring lines from documents made elsewhere into the sale screens.
import { CampoCliente } from '../../cadastros/pessoas/selecao'
import { useTraducao } from '../../shell/i18n'
import { ConfirmDialog, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, SoQuandoAberto } from '../../shell/ui'
import { DialogoPecasPendentes } from '../condicional/DialogoPecasPendentes'
import { EscolhaDeVendedor } from './EscolhaDeVendedor'
import { DialogosDaConversao } from './ItensNaoConvertidos'
import type { ConversaoDeOrcamento } from './useConverterOrcamento'
import type { ImportacaoDeCondicional } from './useImportarCondicional'

export interface ImportacoesDaVenda {
  conversao: ConversaoDeOrcamento
  condicional?: ImportacaoDeCondicional
}

/** Whose pieces, which pieces, and the questions on the way into the sale. */
export function DialogosDaCondicional({ importacao, aoDevolverFoco }: { importacao: ImportacaoDeCondicional; aoDevolverFoco?: () => void }) {
  const { t } = useTraducao()
  const p = importacao.pergunta
  return (
    <>
      <ConfirmDialog
        aberta={importacao.confirmandoCliente !== null}
        titulo={t('condicional.importar.perguntaCliente', { nome: importacao.confirmandoCliente?.nome ?? '' })}
        descricao={t('condicional.importar.perguntaClienteTexto')}
        rotuloSim={t('condicional.importar.desteCliente')}
        rotuloNao={t('condicional.importar.outroCliente')}
        aoResponder={importacao.responderCliente}
      />
      <Dialog open={importacao.escolhendoCliente} onOpenChange={(v) => !v && importacao.fechar()}>
        <DialogContent data-testid="importar-escolher-cliente" onCloseAutoFocus={aoDevolverFoco}>
          <DialogHeader>
            <DialogTitle>{t('condicional.importar.clienteTitulo')}</DialogTitle>
            <DialogDescription>{t('condicional.importar.clienteTexto')}</DialogDescription>
          </DialogHeader>
          <CampoCliente
            value={null}
            label=""
            autoFocus
            hideCreate
            onChange={(c) => c && importacao.escolherCliente({ id: c.id, nome: c.nome ?? c.fantasia ?? `#${c.id}` })}
          />
        </DialogContent>
      </Dialog>
      <DialogoPecasPendentes
        open={importacao.aberto}
        onClose={importacao.fechar}
        clienteId={importacao.cliente?.id ?? null}
        clienteNome={importacao.cliente?.nome ?? null}
        finalidade="faturar"
        reservadas={importacao.reservadas}
        aoFaturar={importacao.confirmar}
      />
      <ConfirmDialog
        aberta={p?.tipo === 'aba'}
        titulo={p?.tipo === 'aba' ? t('condicional.importar.perguntaAba', { nome: p.nome, venda: p.venda }) : ''}
        descricao={t('condicional.importar.perguntaAbaTexto')}
        rotuloSim={t('condicional.importar.inserirNaAberta')}
        rotuloNao={t('condicional.importar.abrirNova')}
        aoResponder={(sim) => importacao.responder({ tipo: sim ? 'sim' : 'nao' })}
      />
      <EscolhaDeVendedor pergunta={p} responder={importacao.responder} />
    </>
  )
}

export function DialogosDaImportacao({ importacoes, aoConverter, aoDevolverFoco }: { importacoes: ImportacoesDaVenda; aoConverter(): void; aoDevolverFoco?: () => void }) {
  const { conversao, condicional } = importacoes
  return (
    <>
      <SoQuandoAberto aberto={conversao.pergunta !== null || conversao.naoConvertidos.length > 0}>
        <DialogosDaConversao
          conversao={{
            ...conversao,
            // The customer history gives way to the new DAV once the operator says yes.
            responder: (sim) => {
              if (sim) aoConverter()
              return conversao.responder(sim)
            },
          }}
          aoDevolverFoco={aoDevolverFoco}
        />
      </SoQuandoAberto>
      {condicional ? (
        <SoQuandoAberto aberto={condicional.aberto || condicional.escolhendoCliente || condicional.confirmandoCliente !== null || condicional.pergunta !== null}>
          <DialogosDaCondicional importacao={condicional} aoDevolverFoco={aoDevolverFoco} />
        </SoQuandoAberto>
      ) : null}
    </>
  )
}
