#include "fiscal/nfse/providers/ssinformatica_abrasf.h"

#include <random>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"

namespace nfse {

namespace {

constexpr const char* kWsse =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr const char* kWsu =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr const char* kTipoSenha =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
    "#PasswordText";
constexpr const char* kTipoNonce =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0"
    "#Base64Binary";

}  // namespace

std::string UsernameTokenSSInformatica(const std::string& usuario, const std::string& cnpj,
                                       const std::string& nonce, const std::string& criado) {
  const std::string senha = rtl::EncodeBase64(cnpj);
  const std::string resumo =
      rtl::HashBase64(rtl::THashAlgorithm::SHA1, nonce + criado + senha);
  return std::string("<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"") + kWsse +
         "\" xmlns:wsu=\"" + kWsu + "\"><wsse:UsernameToken wsu:Id=\"UsernameToken-" + resumo +
         "\"><wsse:Username>" + EscaparValorXml(usuario) +
         "</wsse:Username><wsse:Password Type=\"" + kTipoSenha + "\">" + senha +
         "</wsse:Password><wsse:Nonce EncodingType=\"" + kTipoNonce + "\">" + nonce +
         "</wsse:Nonce><wsu:Created>" + criado + "</wsu:Created></wsse:UsernameToken>"
         "</wsse:Security>";
}

std::string DadosUsuarioSSInformatica(TRUViNFSeX& componente) {
  std::random_device fonte;
  std::uniform_int_distribution<long> sorteio(0, 99999998);
  const std::string nonce = rtl::EncodeBase64(std::to_string(sorteio(fonte)));
  const auto& ws = componente.Configuracoes().WebServices();
  const rtl::TDateTime agora = dfe::DataHoraAtualFusoConfigurado(ws);
  const std::string criado = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", agora) +
                             dfe::FusoHorarioDaUF(ws.TimeZoneConf(), ws.UF(), agora);
  const auto& e = componente.Configuracoes().Geral().Emitente();
  return UsernameTokenSSInformatica(e.WSUser, e.CNPJ, nonce, criado);
}

}  // namespace nfse
