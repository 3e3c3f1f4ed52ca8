// TRUViIntegrador: the bridge to the state Integrador program, which fronts the MF-e device,
// the payment validator (VFP-e) and the authority's services, by files only. A command is
// written as one-line XML into PastaInput ("<method in lower case>-<session>.tmp", renamed
// ".xml"), rewritten under a "-HHNNSS" name every ~5 s while the Integrador leaves it
// untouched, and the answer is the file in PastaOutput whose Identificador/Valor carries the
// same session number (other sessions' answers are left in place). TComandoIntegrador does
// the files, TIntegradorResposta reads an answer's status block; TMetodo, TParametro and
// TConstrutor write the command's elements (shared with the VFP-e messages, vfpe.h).
// Runs on the caller's thread and blocks it (plain sleeps) up to the time-out, at least 25 s.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "fiscal/core/dfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

namespace dfe {
class TGerador;
class TLeitor;
}  // namespace dfe

namespace sat {

class EIntegradorException : public rtl::Exception {
public:
  using Exception::Exception;
};
class EComandoIntegradorException : public rtl::Exception {
public:
  using Exception::Exception;
};

class TIntegradorResposta {
public:
  void Clear() {
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
  }
  // The first Integrador element's Identificador/valor and IntegradorResposta Codigo and
  // Valor; fields whose elements are missing keep their values.
  void LerResposta(const std::string& XML);
  int Identificador = 0;
  std::string Codigo;
  std::string Valor;
};

// A text as the command writes it: trimmed, accents removed, the five XML characters escaped,
// blanks collapsed, line breaks removed.
std::string TextoXMLIntegrador(const std::string& texto);

class TMetodo {
public:
  explicit TMetodo(dfe::TGerador& gerador) : gerador_(gerador) {}
  bool AdicionarParametros = true;
  void GerarMetodo(int Valor, const std::string& Componente, const std::string& Metodo);
  void FinalizarMetodo();

private:
  dfe::TGerador& gerador_;
};

enum TTipoParametro { tpTexto, tpInteiro, tpDecimal2, tpBooleano };

class TParametro {
public:
  explicit TParametro(dfe::TGerador& gerador) : gerador_(gerador) {}
  // Nome always as XML text; a text Valor as XML text when parseTextoXML, raw otherwise.
  void GerarParametro(const std::string& Nome, const std::string& Valor, bool ParseTextoXML = true);
  void GerarParametro(const std::string& Nome, long long Valor);
  void GerarParametro(const std::string& Nome, double Valor);  // two places, "."
  void GerarParametroBooleano(const std::string& Nome, bool Valor);

private:
  void Escrever(const std::string& nome, const std::string& valorPronto);
  dfe::TGerador& gerador_;
};

class TConstrutor {
public:
  explicit TConstrutor(dfe::TGerador& gerador) : gerador_(gerador) {}
  void GerarConstructor(const std::string& Nome, const std::string& Valor);

private:
  dfe::TGerador& gerador_;
};

class TRUViIntegrador;

class TComandoIntegrador {
public:
  explicit TComandoIntegrador(TRUViIntegrador& owner);
  ~TComandoIntegrador();
  TComandoIntegrador(const TComandoIntegrador&) = delete;
  TComandoIntegrador& operator=(const TComandoIntegrador&) = delete;

  const std::string& PastaInput() const { return input_; }
  void SetPastaInput(const std::string& v);
  const std::string& PastaOutput() const { return output_; }
  void SetPastaOutput(const std::string& v);
  std::string PastaBackup;
  int Timeout = 30;
  const std::string& Erro() const { return erro_; }
  bool ErroTimeout() const { return erroTimeout_; }
  const std::string& Resposta() const { return resposta_; }
  TIntegradorResposta& IntegradorResposta() { return integradorResposta_; }

  void Clear();
  // Writes the command, waits for the answer of numeroSessao and returns its result text.
  std::string EnviaComando(int numeroSessao, const std::string& Nome, const std::string& Comando,
                           int TimeOutComando = 0);

  // The wait in seconds for a command time-out: TimeOutComando when above 0, else Timeout;
  // never below 25.
  int TempoEspera(int TimeOutComando) const;

private:
  std::string CriarArquivoComando(const std::string& base, const std::string& comando);
  std::string AguardaArqResposta(int numeroSessao);
  void Backup(const std::string& nome, const std::string& texto);

  TRUViIntegrador& owner_;
  std::unique_ptr<dfe::TLeitor> leitor_;
  std::string input_ = "/var/lib/integrador/Input/";
  std::string output_ = "/var/lib/integrador/Output/";
  std::string erro_;
  bool erroTimeout_ = false;
  std::string resposta_;
  TIntegradorResposta integradorResposta_;
};

class TEnviarPagamento;
class TRespostaPagamento;
class TStatusPagamento;
class TRespostaStatusPagamento;
class TVerificarStatusValidador;
class TRespostaVerificarStatusValidador;
class TRespostaFiscal;
class TRetornoRespostaFiscal;

class TRUViIntegrador : public dfe::TRUViIntegrador {
public:
  TRUViIntegrador();
  ~TRUViIntegrador() override;

  // The folders (trimmed, with a trailing '/'); the Integrador's own defaults are Windows
  // folders, so a Linux installation names its own.
  const std::string& PastaInput() const { return comando_->PastaInput(); }
  void SetPastaInput(const std::string& v) { comando_->SetPastaInput(v); }
  const std::string& PastaOutput() const { return comando_->PastaOutput(); }
  void SetPastaOutput(const std::string& v) { comando_->SetPastaOutput(v); }
  const std::string& PastaBackup() const { return comando_->PastaBackup; }
  void SetPastaBackup(const std::string& v) { comando_->PastaBackup = v; }
  int Timeout() const { return comando_->Timeout; }
  void SetTimeout(int v) { comando_->Timeout = v; }
  std::string ArqLOG;
  std::function<void(const std::string& linha, bool& tratado)> OnGravarLog;
  std::function<void(int& numeroSessao)> OnGetNumeroSessao;
  bool ErroTimeout() const { return comando_->ErroTimeout(); }
  TComandoIntegrador& ComandoIntegrador() { return *comando_; }
  std::string NomeComponente;
  std::string NomeMetodo;
  rtl::TStringList& Parametros() override { return parametros_; }
  int NumeroSessao() const { return numeroSessao_; }
  const rtl::TStringList& Respostas() const override { return respostas_; }
  const std::string& UltimaResposta() const { return comando_->Resposta(); }
  const std::string& ErroResposta() const { return comando_->Erro(); }

  void Clear() override;
  void SetNomeMetodo(const std::string& nomeMetodo, bool homologacao);
  // Sets a parameter by name; an empty value removes it (empty parameters are never sent).
  void SetParametro(const std::string& nome, const std::string& valor);
  std::string Enviar(bool AdicionarNumeroSessao) override;
  int GerarNumeroSessao();
  std::string ConsultarNumeroSessaoIntegrador(int ANumeroSessao);
  void DoLog(const std::string& linha);
  // The command XML of the current method and parameters for NumeroSessao.
  std::string GerarXML();

  // VFP-e payment messages (vfpe.cpp); the caller owns the answer.
  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& Pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
  std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(
      TVerificarStatusValidador& AVerificarStatusValidador);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& ARespostaFiscal);

private:
  // Logs the error's class and message, then raises it.
  template <class E>
  [[noreturn]] void Falhar(const std::string& mensagem);

  std::unique_ptr<dfe::TGerador> gerador_;
  std::unique_ptr<TComandoIntegrador> comando_;
  rtl::TStringList parametros_;
  rtl::TStringList respostas_;
  int numeroSessao_ = 0;
  std::mt19937 aleatorio_;
  friend class TComandoIntegrador;
};

// The log's view of a command: the values of activation codes, signatures and keys, and of
// the card data of the payment messages, left out.
std::string OcultarSegredosIntegrador(const std::string& xml);

}  // namespace sat
