// TTarefasBoletos: the boleto duty. For every open, registered receivable of the Sicoob,
// Sicredi and Santander collection accounts that has no own number yet, it configures the
// boleto component for the account, asks the bank for the title's state (detailed query)
// and books the answer (ProcessaRetornoBoleto). The account's certificate and key reach the
// web service from memory: nothing is written under the program's folder. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace boleto {
class TRUViBoleto;
}
namespace db {
class TQuery;
}

namespace monitor {

class TForm_TelaQuorvantix;

// The trimmed value of `coluna` (one of our fixed column names) of conta_banco row `codigo`;
// `padrao` when codigo is 0 or less or the statement fails; empty for a missing row or value.
std::string LeCampoContaBanco(int codigo, const std::string& coluna, const std::string& padrao);
// boleto_workspace when it is a GUID, else empty.
std::string WorkspaceBoleto(int codigo);
bool BoletoSandbox(int codigo);  // boleto_sandbox "S"
bool BoletoGeraPix(int codigo);  // boleto_gerapix "S"
bool ValidaGUID(const std::string& texto);  // FormatoGUID of the trimmed text
// 36 characters, "-" at positions 9, 14, 19 and 24, hexadecimal digits everywhere else.
bool FormatoGUID(const std::string& texto);

class TTarefasBoletos {
public:
  TTarefasBoletos();
  ~TTarefasBoletos();
  TTarefasBoletos(const TTarefasBoletos&) = delete;
  TTarefasBoletos& operator=(const TTarefasBoletos&) = delete;

  // The duty: reconnects, reads the receivables (qboletos) and queries and books each one;
  // a row that fails writes "ERRO processar boleto <codigo> - <client>: <message>" and the
  // next follows. True: it ran.
  bool ProcessaBoletos(TForm_TelaQuorvantix& form);

  // Sets the component up for the account of the current row of `qboletos`, on a fresh layout
  // of the row's `tipocobranca`: a name the bank kinds do not have raises ERUViBoleto "Tipo de
  // cobrança desconhecido: <name>", a kind without a layout "Layout do banco <name> não
  // disponível".
  void ConfiguraBoleto(boleto::TRUViBoleto& componente, const db::TQuery& qboletos);

  boleto::TRUViBoleto& RUViBoleto() const { return *boleto_; }

  // The ERP.INI whose [BOLETO] SICREDI_KEYUSER holds the Sicredi API key; empty: the
  // window's ArquivoIni.
  std::string ArquivoIni;
  // Called after ConfiguraBoleto and the title's filling, before the query (tests point
  // the component at their peers).
  std::function<void(boleto::TRUViBoleto&)> AposConfigurar;

private:
  std::unique_ptr<boleto::TRUViBoleto> boleto_;
  std::string chaveSicredi_;
};

}  // namespace monitor
