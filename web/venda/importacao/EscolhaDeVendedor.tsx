// The seller question of a consignment import: pieces of several sellers going into new
// sales (one per seller, or one sale with one seller), or pieces of another seller going
// into the customer's open sale. The arrows move between the options; the first one is
// focused on opening; cancelling answers nothing, which backs the import out.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { CampoVendedor } from '../../cadastros/pessoas/selecao'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, juntarClasses, marcaFocoInicial } from '../../shell/ui'
import type { GrupoDeVendedor } from './importacaoCondicional'
import type { PerguntaDaImportacao, RespostaDaImportacao } from './useImportarCondicional'

type PerguntaDeVendedor = Extract<PerguntaDaImportacao, { tipo: 'vendedores' | 'vendedorDaAba' }>

export function ehPerguntaDeVendedor(p: PerguntaDaImportacao | null): p is PerguntaDeVendedor {
  return p?.tipo === 'vendedores' || p?.tipo === 'vendedorDaAba'
}

function Opcao({ primeira, rotulo, detalhe, aoEscolher, teste }: { primeira?: boolean; rotulo: string; detalhe?: string; aoEscolher(): void; teste: string }) {
  return (
    <button
      type="button"
      data-opcao-vendedor={teste}
      {...(primeira ? { [marcaFocoInicial]: '' } : {})}
      className={juntarClasses(
        'flex w-full min-w-0 items-center justify-between gap-3 rounded-md border px-3 py-2 text-left text-sm',
        'hover:bg-accent focus:border-primary focus:bg-primary/10 focus:outline-none focus:ring-2 focus:ring-primary/40',
        primeira ? 'font-semibold' : '',
      )}
      onClick={aoEscolher}
    >
      <span className="min-w-0 break-words">{rotulo}</span>
      {detalhe ? <span className="shrink-0 text-xs text-muted-foreground">{detalhe}</span> : null}
    </button>
  )
}

export function EscolhaDeVendedor({ pergunta, responder }: { pergunta: PerguntaDaImportacao | null; responder(r: RespostaDaImportacao | null): void }) {
  const { t } = useTraducao()
  const aberta = ehPerguntaDeVendedor(pergunta)
  const [outro, setOutro] = useState(false)
  const [vendedor, setVendedor] = useState('')
  const lista = useRef<HTMLDivElement>(null)
  useEffect(() => {
    setOutro(false)
    setVendedor('')
  }, [pergunta])
  if (!aberta) return null

  const pecas = (g: GrupoDeVendedor) => t('condicional.importar.pecas', { n: g.quantidade })
  const travado = pergunta.tipo === 'vendedorDaAba' && pergunta.travado
  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    const passo = e.key === 'ArrowDown' || e.key === 'ArrowRight' ? 1 : e.key === 'ArrowUp' || e.key === 'ArrowLeft' ? -1 : 0
    if (passo === 0) return
    const opcoes = [...(lista.current?.querySelectorAll<HTMLButtonElement>('[data-opcao-vendedor]') ?? [])]
    const i = opcoes.indexOf(document.activeElement as HTMLButtonElement)
    if (i < 0) return
    e.preventDefault()
    opcoes[(i + passo + opcoes.length) % opcoes.length]?.focus()
  }
  const confirmarOutro = () => {
    const id = Number(vendedor)
    if (id > 0) responder({ tipo: 'vendedor', vendedorId: id })
  }

  return (
    <Dialog open onOpenChange={(v) => !v && responder(null)}>
      <DialogContent data-testid="escolha-de-vendedor" data-pergunta={pergunta.tipo} className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{pergunta.tipo === 'vendedores' ? t('condicional.importar.vendedoresTitulo') : t('condicional.importar.vendedorAbaTitulo')}</DialogTitle>
          <DialogDescription>
            {pergunta.tipo === 'vendedores'
              ? t('condicional.importar.vendedoresTexto')
              : travado
                ? t('condicional.importar.vendedorAbaTravado', { nome: pergunta.nome })
                : t('condicional.importar.vendedorAbaTexto', { nome: pergunta.nome })}
          </DialogDescription>
        </DialogHeader>
        <div ref={lista} className="space-y-2" onKeyDown={aoTeclar}>
          {pergunta.tipo === 'vendedores' ? (
            <>
              <Opcao
                primeira
                teste="cada"
                rotulo={t('condicional.importar.umaPorVendedor')}
                detalhe={t('condicional.importar.vendas', { count: pergunta.grupos.length })}
                aoEscolher={() => responder({ tipo: 'cada' })}
              />
              <p className="pt-1 text-xs font-medium text-muted-foreground">{t('condicional.importar.ouUmaSo')}</p>
              {pergunta.grupos.map((g) => (
                <Opcao key={g.vendedorId ?? 0} teste={String(g.vendedorId ?? 0)} rotulo={g.nome} detalhe={pecas(g)} aoEscolher={() => responder({ tipo: 'vendedor', vendedorId: g.vendedorId })} />
              ))}
            </>
          ) : (
            <>
              <Opcao primeira teste="manter" rotulo={t('condicional.importar.manter', { nome: pergunta.nome })} aoEscolher={() => responder({ tipo: 'manter' })} />
              {travado ? null : (
                <>
                  <p className="pt-1 text-xs font-medium text-muted-foreground">{t('condicional.importar.ouTrocar')}</p>
                  {pergunta.grupos.map((g) => (
                    <Opcao key={g.vendedorId ?? 0} teste={String(g.vendedorId ?? 0)} rotulo={g.nome} detalhe={pecas(g)} aoEscolher={() => g.vendedorId !== null && responder({ tipo: 'vendedor', vendedorId: g.vendedorId })} />
                  ))}
                </>
              )}
            </>
          )}
          {travado ? null : <Opcao teste="outro" rotulo={t('condicional.importar.outroVendedor')} aoEscolher={() => setOutro(true)} />}
        </div>
        {outro ? (
          <div className="flex items-end gap-2" data-testid="outro-vendedor">
            <CampoVendedor className="min-w-0 flex-1" value={vendedor} label={t('condicional.importar.outroVendedor')} autoFocus listOnFocus onChange={setVendedor} />
            <Button disabled={!(Number(vendedor) > 0)} onClick={confirmarOutro} data-testid="confirmar-outro-vendedor">
              {t('condicional.importar.confirmar')}
            </Button>
          </div>
        ) : null}
        <DialogFooter>
          <Button variant="outline" onClick={() => responder(null)}>
            {t('common.cancel')}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
