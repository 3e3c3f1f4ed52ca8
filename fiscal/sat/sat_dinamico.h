// The SAT drivers on the device maker's shared object, named by TRUViSAT::NomeDLL and bound
// at run time with dlopen/dlsym: each command is one call of the export of the same name
// with the session number, the activation code and the command's arguments, its answer (a
// NUL-terminated string the library owns) copied at once. The cdecl and stdcall drivers are
// the same on Linux, where there is one C calling convention. A failed binding releases the
// library and clears every entry point; release goes by the handle the binding opened.
#pragma once

#include <array>

#include "fiscal/sat/sat_class.h"

namespace sat {

class TRUViSATDinamico_cdecl : public TRUViSATClass {
public:
  explicit TRUViSATDinamico_cdecl(TRUViSAT& owner);
  ~TRUViSATDinamico_cdecl() override;

  // The first fifteen exports are required; ConsultarUltimaSessaoFiscal is optional.
  // ERUViSATErro naming [SAT] NOME_DLL when no library is configured.
  void LoadDLLFunctions() override;
  void UnLoadDLLFunctions() override;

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
  std::string ConsultarUltimaSessaoFiscal() override;

  // Whether any of the 16 entry points is bound (for checks of the release).
  bool AlgumaFuncaoCarregada() const;

  enum TFuncao {
    fAssociarAssinatura, fAtivarSAT, fAtualizarSoftwareSAT, fBloquearSAT, fCancelarUltimaVenda,
    fComunicarCertificadoICPBRASIL, fConfigurarInterfaceDeRede, fConsultarNumeroSessao,
    fConsultarSAT, fConsultarStatusOperacional, fDesbloquearSAT, fEnviarDadosVenda,
    fExtrairLogs, fTesteFimAFim, fTrocarCodigoDeAtivacao, fConsultarUltimaSessaoFiscal,
    kNumFuncoes
  };

private:
  std::array<void*, kNumFuncoes> xSAT_{};
};

class TRUViSATDinamico_stdcall : public TRUViSATDinamico_cdecl {
public:
  explicit TRUViSATDinamico_stdcall(TRUViSAT& owner);
};

}  // namespace sat
