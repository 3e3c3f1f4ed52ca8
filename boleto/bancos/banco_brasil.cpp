#include "boleto/bancos/banco_brasil.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TDadosBanco kDadosBrasil{
    .Nome = "Banco do Brasil",
    .Numero = 1,
    .Digito = 9,
    .TamanhoMaximoNossoNum = 0,
    .TamanhoAgencia = 4,
    .TamanhoConta = 12,
    .TamanhoCarteira = 2,
    .CodigosMoraAceitos = "123",
};

}  // namespace

TRUViBancoBrasil::TRUViBancoBrasil(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBrasil) {}

TRUViBancoBrasil::TRUViBancoBrasil(TRUViBanco& owner, const TDadosBanco& dados) : TRUViBancoClass(owner, dados) {}

int TRUViBancoBrasil::TamanhoConvenio() const { return static_cast<int>(rtl::Trim(Cedente().Convenio).size()); }

int TRUViBancoBrasil::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                                   const std::string&) {
  if (rtl::Trim(Cedente().Convenio).empty())
    throw rtl::Exception(fpNome + " requer que o Convênio do Cedente seja informado.");
  if (rtl::Trim(carteira).empty())
    throw rtl::Exception(fpNome + " requer que a carteira seja informada antes do Nosso Número.");
  const int n = TamanhoConvenio();
  const bool longo = rtl::Trim(nossoNumero).size() >= 11;
  if (longo && ((n == 6 && (carteira == "16" || carteira == "18")) || (n == 7 && (carteira == "17" || carteira == "18"))))
    return 17;
  if (n <= 4) return 7;
  if (n == 5) return 5;
  if (n == 6) return carteira == "12" || carteira == "15" || carteira == "17" || carteira == "18" ? 5 : 11;
  return 10;
}

bool TRUViBancoBrasil::NossoNumero17(TRUViTitulo& titulo) {
  return CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero()) == 17;
}

std::string TRUViBancoBrasil::FormatarNossoNumero(TRUViTitulo& titulo) {
  const std::string convenio = rtl::Trim(Cedente().Convenio);
  const std::string& nosso = titulo.NossoNumero();
  const int n = TamanhoConvenio();
  if ((titulo.Carteira() == "16" || titulo.Carteira() == "18") && n == 6 && NossoNumero17(titulo))
    return ZerosEsquerda(nosso, 17);
  if (n <= 4) return ZerosEsquerda(convenio, 4) + ZerosEsquerda(nosso, 7);
  if (n <= 6) return ZerosEsquerda(convenio, 6) + ZerosEsquerda(nosso, 5);
  if (n == 7) return convenio + rtl::RightStr(nosso, 10);
  return nosso;
}

std::string TRUViBancoBrasil::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int r = RestoModulo11(rtl::OnlyNumber(FormatarNossoNumero(titulo)), true);
  return r == 10 ? "X" : std::to_string(r);
}

std::string TRUViBancoBrasil::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string texto = FormatarNossoNumero(titulo);
  const int n = TamanhoConvenio();
  if (n == 7 || (n == 6 && NossoNumero17(titulo))) return texto;
  return texto + "-" + CalcularDigitoVerificador(titulo);
}

void TRUViBancoBrasil::OperacaoNaoDisponivel(const char* operacao) const {
  throw ERUViBoleto(std::string(operacao) + " do " + fpNome + " não disponível");
}

std::string TRUViBancoBrasil::DefineCampoLivreCodigoBarras(TRUViTitulo&) { OperacaoNaoDisponivel("Código de barras"); }
std::string TRUViBancoBrasil::MontarCampoCodigoCedente(TRUViTitulo&) { OperacaoNaoDisponivel("Campo do beneficiário"); }
std::string TRUViBancoBrasil::GerarRegistroHeader240(int) { OperacaoNaoDisponivel("Remessa CNAB 240 (header)"); }
std::string TRUViBancoBrasil::GerarRegistroTransacao240(TRUViTitulo&) { OperacaoNaoDisponivel("Remessa CNAB 240 (segmentos)"); }
std::string TRUViBancoBrasil::GerarRegistroTrailler240(rtl::TStringList&) { OperacaoNaoDisponivel("Remessa CNAB 240 (trailer)"); }
void TRUViBancoBrasil::GerarRegistroHeader400(int, rtl::TStringList&) { OperacaoNaoDisponivel("Remessa CNAB 400 (header)"); }
void TRUViBancoBrasil::GerarRegistroTransacao400(TRUViTitulo&, rtl::TStringList&) {
  OperacaoNaoDisponivel("Remessa CNAB 400 (detalhe)");
}
void TRUViBancoBrasil::GerarRegistroTrailler400(rtl::TStringList&) { OperacaoNaoDisponivel("Remessa CNAB 400 (trailer)"); }
void TRUViBancoBrasil::LerRetorno240(const TLinhasRetorno&) { OperacaoNaoDisponivel("Retorno CNAB 240"); }
void TRUViBancoBrasil::LerRetorno400(const TLinhasRetorno&) { OperacaoNaoDisponivel("Retorno CNAB 400"); }

}  // namespace boleto
