// TRUViSATMFe_integrador_XML: the SAT driver of an MF-e device reached through the state
// Integrador (integrador.h): each device command becomes one Integrador command of component
// "MF-e" whose identifier and "numeroSessao" are the SAT component's session, and the
// Integrador's result text is returned as the device's answer line. XML arguments travel
// compacted inside a CDATA section. While it lives the driver takes over the Integrador's
// session and log handlers (its lines go to the SAT log) and gives them back on destruction.
// Also the VFP-e payment messages inside the SAT command bracket.
#pragma once

#include <functional>
#include <memory>

#include "fiscal/sat/sat_class.h"

namespace sat {

class TRUViIntegrador;
class TEnviarPagamento;
class TRespostaPagamento;
class TStatusPagamento;
class TRespostaStatusPagamento;
class TVerificarStatusValidador;
class TRespostaVerificarStatusValidador;
class TRespostaFiscal;
class TRetornoRespostaFiscal;

// Line breaks removed, runs of blanks made one, "> <" made "><".
std::string LimparXML(const std::string& xml);

class TRUViSATMFe_integrador_XML : public TRUViSATClass {
public:
  explicit TRUViSATMFe_integrador_XML(TRUViSAT& owner);
  ~TRUViSATMFe_integrador_XML() override;

  void LoadDLLFunctions() override {}
  void UnLoadDLLFunctions() override {}

  std::string AssociarAssinatura(const std::string& CNPJvalue,
                                 const std::string& assinaturaCNPJs) override;
  std::string AtivarSAT(int subComando, const std::string& CNPJ, int cUF) override;
  std::string AtualizarSoftwareSAT() override;
  std::string BloquearSAT() override;
  std::string CancelarUltimaVenda(const std::string& chave,
                                  const std::string& dadosCancelamento) override;
  std::string ComunicarCertificadoICPBRASIL(const std::string& certificado) override;
  std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) override;
  std::string ConsultarNumeroSessao(int cNumeroDeSessao) override;
  std::string ConsultarSAT() override;
  std::string ConsultarStatusOperacional() override;
  std::string DesbloquearSAT() override;
  std::string EnviarDadosVenda(const std::string& dadosVenda) override;
  std::string ExtrairLogs() override;
  std::string TesteFimAFim(const std::string& dadosVenda) override;
  std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int opcao,
                                     const std::string& novoCodigo) override;

  std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& Pagamento);
  std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
  std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(
      TVerificarStatusValidador& AVerificarStatusValidador);
  std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& ARespostaFiscal);

private:
  // Clear, "MF-e", the method, the parameters in order (empty ones left out), Enviar.
  std::string Comando(const std::string& metodo,
                      std::initializer_list<std::pair<const char*, std::string>> parametros);
  template <class R>
  std::unique_ptr<R> NoColchete(const char* nome, const std::function<std::unique_ptr<R>()>& op);

  TRUViIntegrador& integrador_;
  std::function<void(int&)> sessaoAnterior_;
  std::function<void(const std::string&, bool&)> logAnterior_;
};

}  // namespace sat
