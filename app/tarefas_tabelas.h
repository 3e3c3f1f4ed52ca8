// TTarefasTabelas: the tax-table duty and the note totals.
//
// AtualizaTabelaNCM compares the IBPT's validity of a sample NCM with the stored one and,
// when the IBPT has a newer table, refreshes grupofiscal from the federal NCM nomenclature
// (always downloaded anew) and then the IBPT rates of every active group for the company's
// state. A set pause flag (`_pausa` of the window) ends it at the next NCM or group. The
// components' settings are read at each run (common::Settings):
//   [ibpt] token=    the IBPT access token; a secret, never logged
//   [ibpt] cnpj=     the CNPJ registered with that token
//   [ibpt] url=      the API's scheme and host; default the IBPT's public server
//   [ncm]  url=      the nomenclature's download address; default the federal portal's
//   [ncm]  cache=    the cache file; default "RUViNCM.json" in the program's folder
// and [rede] ca_arquivo for the CAs trusted by both.
//
// EnviaTotalizadoresNota counts the company's open and contingency notes in one statement
// and reports them to the maker (ws_liberacao_kz.h); it never raises.
//
// Every value from the nomenclature or the IBPT reaches SQL as a bound parameter. Main
// thread only; window messages run on every row of the loops.
#pragma once

#include <functional>
#include <memory>

namespace tables {
class TRUViNCMs;
class TRUViIBPTax;
}  // namespace tables

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasTabelas {
public:
  TTarefasTabelas();
  ~TTarefasTabelas();
  TTarefasTabelas(const TTarefasTabelas&) = delete;
  TTarefasTabelas& operator=(const TTarefasTabelas&) = delete;

  // For the company at the window's parametros row. Returns true (it ran); its failures
  // become the log line "Problemas na atualização do NCM e IBPT. Erro: ...".
  bool AtualizaTabelaNCM(TForm_TelaQuorvantix& form);
  // For the company at the window's parametros and parametros_nota rows. Returns true.
  bool EnviaTotalizadoresNota(TForm_TelaQuorvantix& form);

  // The NCM-list refresh alone, without the pause test and without log lines (the menu's
  // "Atualiza NCM"): false when the download brought no NCM, grupofiscal then untouched.
  // Raises on failure.
  bool AtualizaGruposFiscais(TForm_TelaQuorvantix& form);

  tables::TRUViNCMs& NCMs() const { return *ncms_; }
  tables::TRUViIBPTax& IBPTax() const { return *ibptax_; }

  // Let window messages run (by default the user interface's message loop); the pause
  // after a failed IBPT query (by default a sleep).
  std::function<void()> ProcessaMensagens;
  std::function<void(int ms)> Pausa;

private:
  enum class TFimLista { Vazia, Pausada, Atualizada };
  void Configura();
  TFimLista AtualizaListaNCM(TForm_TelaQuorvantix& form, bool doCiclo);
  void AtualizaIBPT(TForm_TelaQuorvantix& form);

  std::unique_ptr<tables::TRUViNCMs> ncms_;
  std::unique_ptr<tables::TRUViIBPTax> ibptax_;
};

}  // namespace monitor
