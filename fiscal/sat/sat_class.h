// The vocabulary of the SAT component (sat.h) and its drivers: the error class, the abstract
// driver TRUViSATClass, the two configuration groups (issuer and device; saved files and their
// folders), the parsed answer line and the operational status. Nothing here talks to the
// device. One component, one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_ssl.h"  // TSSLXmlSignLib
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace sat {

class TRUViSAT;

class ERUViSATErro : public rtl::Exception {
public:
  using Exception::Exception;
};

enum TRUViSATModelo { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Integrador_XML };

// The driver: one device command of the component each. The base implements none of them
// (ErroNaoImplementado) and binds library functions for the library drivers.
class TRUViSATClass {
public:
  explicit TRUViSATClass(TRUViSAT& owner);
  virtual ~TRUViSATClass();
  TRUViSATClass(const TRUViSATClass&) = delete;
  TRUViSATClass& operator=(const TRUViSATClass&) = delete;

  virtual std::string ModeloStr() const { return fpModeloStr; }
  virtual void LoadDLLFunctions();
  // Closes the library this driver opened (by its handle); nothing when none is open.
  virtual void UnLoadDLLFunctions();
  // Binds one export of the owner's NomeDLL into `ponteiro` (nothing when already bound),
  // opening the library once and keeping its handle.
  void LoadDLLFunction(const std::string& nome, void*& ponteiro);
  virtual void Inicializar() { LoadDLLFunctions(); }
  virtual void DesInicializar() { UnLoadDLLFunctions(); }

  virtual std::string AssociarAssinatura(const std::string& CNPJvalue,
                                         const std::string& assinaturaCNPJs);
  virtual std::string AtivarSAT(int subComando, const std::string& CNPJ, int cUF);
  virtual std::string AtualizarSoftwareSAT();
  virtual std::string BloquearSAT();
  virtual std::string CancelarUltimaVenda(const std::string& chave,
                                          const std::string& dadosCancelamento);
  virtual std::string ComunicarCertificadoICPBRASIL(const std::string& certificado);
  virtual std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao);
  virtual std::string ConsultarNumeroSessao(int cNumeroDeSessao);
  virtual std::string ConsultarSAT();
  virtual std::string ConsultarStatusOperacional();
  virtual std::string DesbloquearSAT();
  virtual std::string EnviarDadosVenda(const std::string& dadosVenda);
  virtual std::string ExtrairLogs();
  virtual std::string TesteFimAFim(const std::string& dadosVenda);
  virtual std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia,
                                             int opcao, const std::string& novoCodigo);
  virtual std::string ConsultarUltimaSessaoFiscal();

  // "Erro ao carregar a função: <nome> na Biblioteca: <lib>".
  static std::string MensagemErroCarga(const std::string& nome, const std::string& lib);

protected:
  [[noreturn]] void ErroNaoImplementado(const std::string& nome) const;
  void* Handle() const { return handle_; }

  TRUViSAT& fpOwner;
  std::string fpModeloStr = "Não Definido";

private:
  void* handle_ = nullptr;
};

class TRUViSATConfig {
public:
  explicit TRUViSATConfig(TRUViSAT& owner);
  void Clear();

  double infCFe_versaoDadosEnt = 0.07;
  std::string ide_CNPJ;
  int ide_numeroCaixa = 0;
  dfe::TRUViTipoAmbiente ide_tpAmb = dfe::taHomologacao;
  std::string emit_CNPJ, emit_IE, emit_IM;
  dfe::TRegTrib emit_cRegTrib = dfe::RTSimplesNacional;
  dfe::TRegTribISSQN emit_cRegTribISSQN = dfe::RTISSMicroempresaMunicipal;
  dfe::TindRatISSQN emit_indRatISSQN = dfe::irSim;
  std::string ArqSchema;

  bool EhUTF8() const { return paginaDeCodigo_ == 65001; }
  // True sets 65001; false clears the code page only when it was 65001.
  void SetEhUTF8(bool valor);
  uint16_t PaginaDeCodigo() const { return paginaDeCodigo_; }
  void SetPaginaDeCodigo(uint16_t valor) { paginaDeCodigo_ = valor; }
  dfe::TSSLXmlSignLib XmlSignLib() const { return xmlSignLib_; }
  // Passed to the owner's SSL first: a value it refuses raises there and is not stored.
  void SetXmlSignLib(dfe::TSSLXmlSignLib valor);

private:
  TRUViSAT& owner_;
  uint16_t paginaDeCodigo_ = 0;
  dfe::TSSLXmlSignLib xmlSignLib_ = dfe::xsNone;
};

class TRUViSATConfigArquivos {
public:
  explicit TRUViSATConfigArquivos(TRUViSAT& owner);
  void Clear();

  bool SalvarCFe = false, SalvarCFeCanc = false, SalvarEnvio = false;
  bool SepararPorCNPJ = false, SepararPorModelo = false, SepararPorAno = false;
  bool SepararPorMes() const { return porMes_; }
  void SetSepararPorMes(bool v);  // false also clears SepararPorDia
  bool SepararPorDia() const { return porDia_; }
  void SetSepararPorDia(bool v);  // true also sets SepararPorMes

  // Empty reads as the program's folder + "Vendas" / "Cancelamentos" / "Enviado" (stored);
  // written trimmed and without trailing separators.
  std::string PastaCFeVenda();
  void SetPastaCFeVenda(const std::string& v);
  std::string PastaCFeCancelamento();
  void SetPastaCFeCancelamento(const std::string& v);
  std::string PastaEnvio();
  void SetPastaEnvio(const std::string& v);
  std::string PrefixoArqCFe = "AD";
  std::string PrefixoArqCFeCanc = "ADC";

  // The folder of a document file (ending in '/'): APath (PastaCFeVenda when empty), then a
  // level each for the CNPJ digits, "CFe", the year, the month and the day as switched on.
  std::string CalcPath(const std::string& APath, const std::string& CNPJ, rtl::TDateTime Data);

private:
  TRUViSAT& owner_;
  bool porMes_ = false, porDia_ = false;
  std::string venda_, canc_, envio_;
};

// The device's answer line, split at "|".
class TRUViSATResposta {
public:
  void Clear();
  const std::string& RetornoStr() const { return retornoStr_; }
  void SetRetornoStr(const std::string& valor);

  int numeroSessao = 0;
  int codigoDeRetorno = 0;
  int codigoDeErro = 0;
  std::string mensagemRetorno;
  int codigoSEFAZ = 0;
  std::string mensagemSEFAZ;
  std::vector<std::string> RetornoLst;

  // Field n (1-based), "" when absent.
  std::string Campo(std::size_t n) const;

private:
  std::string retornoStr_;
};

enum TRUViSATStatusLan { lanCONECTADO, lanNAO_CONECTADO };
enum TRUViSATNivelBateria { batALTO, batMEDIO, batBAIXO };
enum TRUViSATEstadoOperacao {
  opDESBLOQUEADO,
  opBLOQUEIO_SEFAZ,
  opBLOQUEIO_CONTRIBUINTE,
  opBLOQUEIO_AUTONOMO,
  opBLOQUEIO_DESATIVACAO
};

class TRUViSATStatus {
public:
  void Clear() { *this = TRUViSATStatus(); }
  std::string NSERIE, LAN_MAC;
  TRUViSATStatusLan STATUS_LAN = lanCONECTADO;
  TRUViSATNivelBateria NIVEL_BATERIA = batALTO;
  std::string MT_TOTAL, MT_USADA;
  rtl::TDateTime DH_ATUAL = 0;
  std::string VER_SB, VER_LAYOUT, ULTIMO_CFe, LISTA_INICIAL, LISTA_FINAL;
  rtl::TDateTime DH_CFe = 0, DH_ULTIMA = 0, CERT_EMISSAO = 0, CERT_VENCIMENTO = 0;
  TRUViSATEstadoOperacao ESTADO_OPERACAO = opDESBLOQUEADO;
};

std::string StatusLanToStr(TRUViSATStatusLan t);
std::string NivelBateriaToStr(TRUViSATNivelBateria t);
std::string EstadoOperacaoToStr(TRUViSATEstadoOperacao t);
// "CONECTADO" in any case, else lanNAO_CONECTADO; ok untouched.
TRUViSATStatusLan StrToStatusLan(bool& ok, const std::string& s);
// Case-insensitive; no match gives the first member with ok false.
TRUViSATNivelBateria StrToNivelBateria(bool& ok, const std::string& s);
TRUViSATEstadoOperacao StrToEstadoOperacao(bool& ok, const std::string& s);

// "yyyymmddhhnnss", each part 0 when not a number; 0 when no valid moment.
rtl::TDateTime SATStrToDateTime(const std::string& s);

}  // namespace sat
