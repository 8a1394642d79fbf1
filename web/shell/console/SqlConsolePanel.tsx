// The support console: a dialog locked by the support password in which SQL typed by
// a support person runs on the local database, queries show in a grid and changes run
// after a confirmation.
import { AgGridReact } from 'ag-grid-react'
import type { ColDef } from 'ag-grid-community'
import { AlertTriangle, Database, Play } from 'lucide-react'
import { useEffect, useMemo, useRef, useState, type RefObject } from 'react'
import { PortaoSuporte } from '../../seguranca/PortaoSuporte'
import { idiomaAtivo, useTraducao } from '../i18n'
import { textoDaGrade } from '../listas/GradeAgGrid'
import { logger } from '../logger'
import { Badge, Button, ConfirmDialog, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../ui'
import { consoleSql, textoDaCelula, textoNoDialogo, type ResultadoConsole } from './consoleSql'
import type { Linha } from '../../dados/sql'

export interface SqlConsolePanelProps {
  onClose: () => void
}

function useCopia(): [string | null, (chave: string, texto: string) => void] {
  const [copiado, setCopiado] = useState<string | null>(null)
  const relogio = useRef<ReturnType<typeof setTimeout> | null>(null)
  useEffect(() => () => {
    if (relogio.current) clearTimeout(relogio.current)
  }, [])
  const copiar = (chave: string, texto: string) => {
    navigator.clipboard.writeText(texto).then(
      () => {
        setCopiado(chave)
        if (relogio.current) clearTimeout(relogio.current)
        relogio.current = setTimeout(() => setCopiado(null), 1500)
      },
      (e) => void logger.general('console/copiar', e),
    )
  }
  return [copiado, copiar]
}

function DialogoLinha({ linha, aoFechar }: { linha: Linha; aoFechar: () => void }) {
  const { t } = useTraducao()
  const [copiado, copiar] = useCopia()
  return (
    <Dialog open onOpenChange={(aberto) => !aberto && aoFechar()}>
      <DialogContent className="max-w-3xl" data-testid="console-linha">
        <DialogHeader>
          <DialogTitle>{t('console.linha')}</DialogTitle>
          <DialogDescription className="sr-only">{t('console.linha')}</DialogDescription>
        </DialogHeader>
        <div>
          <Button variant="outline" size="sm" data-testid="copiar-linha" onClick={() => copiar('*', JSON.stringify(linha, null, 2))}>
            {copiado === '*' ? t('console.copiado') : t('console.copiarLinha')}
          </Button>
        </div>
        <div className="max-h-[60vh] overflow-auto rounded border">
          <table className="w-full text-sm">
            <tbody>
              {Object.entries(linha).map(([campo, valor]) => (
                <tr key={campo} className="border-b align-top last:border-b-0">
                  <th className="whitespace-nowrap px-2 py-1.5 text-left font-semibold text-muted-foreground">{campo.toUpperCase()}</th>
                  <td className="w-full px-2 py-1.5">
                    <pre className="whitespace-pre-wrap break-all font-mono text-xs">{textoNoDialogo(valor)}</pre>
                  </td>
                  <td className="px-2 py-1">
                    <Button variant="ghost" size="sm" data-testid={'copiar-' + campo} onClick={() => copiar(campo, textoDaCelula(valor))}>
                      {copiado === campo ? t('console.copiado') : t('console.copiar')}
                    </Button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </DialogContent>
    </Dialog>
  )
}

function GradeResultado({ linhas, aoAbrir }: { linhas: Linha[]; aoAbrir: (l: Linha) => void }) {
  const { i18n } = useTraducao()
  const idioma = i18n.language ?? idiomaAtivo()
  const colunas = useMemo<ColDef<Linha>[]>(
    () =>
      Object.keys(linhas[0] ?? {}).map((k) => ({
        colId: k,
        headerName: k,
        minWidth: 90,
        // by getter, not field: a column named "a.b" is not a path
        valueGetter: (p) => p.data?.[k],
        valueFormatter: (p) => textoDaCelula(p.value),
        comparator: (a, b) => (a === b ? 0 : a === null || a === undefined ? -1 : b === null || b === undefined ? 1 : a < b ? -1 : 1),
      })),
    [linhas],
  )
  return (
    <div className="ag-theme-alpine ag-theme-erp min-h-0 flex-1" data-testid="console-grade">
      <AgGridReact<Linha>
        key={idioma}
        theme="legacy"
        localeText={textoDaGrade(idioma)}
        rowData={linhas}
        columnDefs={colunas}
        defaultColDef={{ sortable: true, filter: true, resizable: true, suppressHeaderMenuButton: true }}
        headerHeight={34}
        rowHeight={30}
        animateRows={false}
        onRowDoubleClicked={(e) => e.data && aoAbrir(e.data)}
        onCellKeyDown={(e) => {
          const k = e.event as KeyboardEvent | undefined
          if (k?.key === 'Enter' && e.data) {
            k.preventDefault()
            aoAbrir(e.data)
          }
        }}
      />
    </div>
  )
}

function AreaResultado({ resultado, aoAbrir }: { resultado: ResultadoConsole | null; aoAbrir: (l: Linha) => void }) {
  const { t } = useTraducao()
  if (!resultado) return <p className="text-sm text-muted-foreground">{t('console.inicial')}</p>
  if (resultado.tipo === 'erro')
    return (
      <pre role="alert" data-testid="console-erro" className="whitespace-pre-wrap break-all rounded border border-destructive/40 bg-destructive/10 p-3 font-mono text-sm text-destructive">
        {resultado.msg}
      </pre>
    )
  if (resultado.tipo === 'exec')
    return (
      <p className="text-sm" data-testid="console-afetadas">
        <strong>{resultado.rowsAffected}</strong>
        {t('console.afetadas')}
        {(resultado.lastInsertId ?? 0) > 0 ? (
          <span className="text-muted-foreground">
            {t('console.ultimoId')}
            {resultado.lastInsertId}
          </span>
        ) : null}
      </p>
    )
  if (resultado.rows.length === 0)
    return (
      <p className="text-sm" data-testid="console-sem-linhas">
        {t('console.semLinhas')}
      </p>
    )
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-1">
      <GradeResultado linhas={resultado.rows} aoAbrir={aoAbrir} />
      <p className="text-xs text-muted-foreground" data-testid="console-rodape">
        {t('console.rodape', { n: resultado.rows.length })}
      </p>
    </div>
  )
}

function Console({ editor }: { editor: RefObject<HTMLTextAreaElement | null> }) {
  const { t } = useTraducao()
  const [texto, setTexto] = useState('')
  const [rodando, setRodando] = useState(false)
  const [resultado, setResultado] = useState<ResultadoConsole | null>(null)
  const [aConfirmar, setAConfirmar] = useState<string | null>(null)
  const [linhaAberta, setLinhaAberta] = useState<Linha | null>(null)
  const rodandoRef = useRef(false)

  const rodar = async (sql: string) => {
    if (rodandoRef.current) return
    rodandoRef.current = true
    setRodando(true)
    setResultado(null)
    try {
      setResultado(await consoleSql.executar(sql))
    } finally {
      rodandoRef.current = false
      setRodando(false)
    }
  }

  const pedir = () => {
    const sql = texto.trim()
    if (!sql || rodandoRef.current) return
    if (consoleSql.ehDestrutivo(sql)) setAConfirmar(sql)
    else void rodar(sql)
  }

  return (
    <div className="flex h-[calc(100vh-7rem)] min-h-0 flex-col gap-3">
      <DialogHeader className="flex-row items-center gap-3">
        <DialogTitle>{t('console.titulo')}</DialogTitle>
        <Badge variant="secondary" className="gap-1 font-mono">
          <Database className="size-3" />
          {t('console.banco')}
        </Badge>
        <DialogDescription className="ml-auto mr-8">{t('console.dica')}</DialogDescription>
      </DialogHeader>
      <textarea
        ref={editor}
        data-testid="console-editor"
        spellCheck={false}
        autoCapitalize="off"
        autoCorrect="off"
        rows={6}
        placeholder={t('console.placeholder')}
        className="w-full resize-y rounded-md border bg-background p-2 font-mono text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
        value={texto}
        onChange={(e) => setTexto(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
            e.preventDefault()
            e.stopPropagation()
            pedir()
          }
        }}
      />
      <div>
        <Button data-testid="console-executar" disabled={rodando} onClick={pedir}>
          <Play className="size-4" />
          {rodando ? t('console.executando') : t('console.executar')}
        </Button>
      </div>
      <AreaResultado resultado={resultado} aoAbrir={setLinhaAberta} />
      <ConfirmDialog
        aberta={aConfirmar !== null}
        perigoso
        titulo={t('console.confirmarTitulo')}
        descricao={t('console.confirmarTexto')}
        aoDevolverFoco={() => editor.current?.focus()}
        aoResponder={(sim) => {
          const sql = aConfirmar
          setAConfirmar(null)
          if (sim && sql) void rodar(sql)
        }}
      >
        {aConfirmar && consoleSql.updateDeleteSemWhere(aConfirmar) ? (
          <p className="flex items-center gap-2 font-bold text-destructive" data-testid="console-sem-where">
            <AlertTriangle className="size-4 shrink-0" />
            {t('console.semWhere')}
          </p>
        ) : null}
        <pre data-testid="console-comando" className="max-h-40 overflow-auto whitespace-pre-wrap break-all rounded border bg-muted p-2 font-mono text-xs">
          {aConfirmar}
        </pre>
      </ConfirmDialog>
      {linhaAberta ? <DialogoLinha linha={linhaAberta} aoFechar={() => setLinhaAberta(null)} /> : null}
    </div>
  )
}

export function SqlConsolePanel({ onClose }: SqlConsolePanelProps) {
  const editor = useRef<HTMLTextAreaElement>(null)
  return (
    <Dialog open onOpenChange={(aberto) => !aberto && onClose()}>
      <DialogContent data-testid="console-sql" className="w-[calc(100vw-4rem)] max-w-6xl has-[[data-testid=portao-suporte]]:max-w-lg">
        <PortaoSuporte focarEditor={() => editor.current?.focus()}>
          <Console editor={editor} />
        </PortaoSuporte>
      </DialogContent>
    </Dialog>
  )
}

/** The shape the root's console host mounts. */
export function ConsoleSql({ aoFechar }: { aoFechar: () => void }) {
  return <SqlConsolePanel onClose={aoFechar} />
}
