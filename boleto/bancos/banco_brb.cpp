#include "boleto/bancos/banco_brb.h"

#include <iterator>
#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr int kLarguras400BRB[] = {39, 400};

constexpr TDadosBanco kDadosBRB{
    .Nome = "BRB",
    .Numero = 70,
    .Digito = 1,
    .TamanhoMaximoNossoNum = 12,
    .TamanhoAgencia = 3,
    .TamanhoConta = 6,
    .TamanhoCarteira = 3,
    .LayoutVersaoArquivo = 75,
    .Larguras400 = kLarguras400BRB,
};

// Header of the "DCB001" remittance.
constexpr TCampoCnab kHeaderBRB[] = {
    {1, 6, 'X', "Identificação do arquivo"},
    {7, 9, '9', "Versão do layout"},
    {10, 12, '9', "Agência"},
    {13, 18, '9', "Conta"},
    {19, 19, '9', "Dígito da conta"},
    {20, 27, '9', "Data de geração"},
    {28, 33, '9', "Hora de geração"},
    {34, 39, '9', "Quantidade de registros"},
};

constexpr TCampoCnab kDetalheBRB[] = {
    {1, 2, '9', "Identificação do registro"},
    {3, 5, '9', "Agência"},
    {6, 11, '9', "Conta"},
    {12, 12, '9', "Dígito da conta"},
    {13, 26, 'X', "CPF/CNPJ do sacado"},
    {27, 61, 'X', "Nome do sacado"},
    {62, 96, 'X', "Endereço do sacado"},
    {97, 111, 'X', "Cidade do sacado"},
    {112, 113, 'X', "UF do sacado"},
    {114, 121, 'Z', "CEP do sacado"},
    {122, 122, '9', "Tipo de pessoa do sacado"},
    {123, 135, 'X', "Seu número"},
    {136, 136, 'X', "Modalidade de cobrança"},
    {137, 144, '9', "Data de emissão"},
    {145, 146, '9', "Tipo de documento"},
    {147, 148, '9', "Natureza e condição de pagamento"},
    {149, 150, '9', "Moeda"},
    {151, 153, '9', "Código do banco"},
    {154, 157, '9', "Agência cobradora"},
    {158, 187, 'X', "Praça de cobrança"},
    {188, 195, '9', "Data de vencimento"},
    {196, 209, '9', "Valor do título"},
    {210, 221, '9', "Nosso número"},
    {222, 223, '9', "Código dos juros"},
    {224, 237, '9', "Valor dos juros"},
    {238, 251, '9', "Valor do abatimento"},
    {252, 253, '9', "Código do desconto"},
    {254, 261, '9', "Data limite do desconto"},
    {262, 275, '9', "Valor do desconto"},
    {276, 277, '9', "Instrução 1"},
    {278, 279, '9', "Prazo da instrução 1"},
    {280, 281, '9', "Instrução 2"},
    {282, 283, '9', "Prazo da instrução 2"},
    {284, 288, '9', "Taxa da multa"},
    {289, 328, 'X', "Nome do cedente"},
    {329, 400, 'X', "Brancos"},
};

const TRegistroCnab kRegistrosBRB[] = {
    {"Header", 39, Marca400('D'), kHeaderBRB},
    {"Transação", 400, Marca400('0', 2, '1'), kDetalheBRB},
};

}  // namespace

TRUViBancoBRB::TRUViBancoBRB(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBRB) {}

std::span<const TRegistroCnab> TRUViBancoBRB::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = {kRegistrosBRB[0], kRegistrosBRB[1], RegistrosGenericos400()[1]};
  return registros;
}

std::string TRUViBancoBRB::CalculaDigitosChaveASBACE(const std::string& chaveASBACESemDigito) {
  return DigitosASBACE(fpModulo, chaveASBACESemDigito);
}

std::string TRUViBancoBRB::MontarChaveASBACE(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const std::string modalidade = rtl::Trim(c.Modalidade);
  if (modalidade.empty()) throw rtl::Exception("Campo Modalidade não informado, impossivel continuar.");
  const std::string numero = std::to_string(rtl::StrToInt64(rtl::Trim(titulo.NossoNumero())));
  if (numero.size() > 6) throw ERUViBoleto("Nosso número do " + fpNome + " com mais de 6 dígitos: " + numero);
  return ChaveASBACE(fpModulo,
                     "000" + ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), 3) + ZerosEsquerda(rtl::OnlyNumber(c.Conta()), 6) +
                         ZerosEsquerda(c.ContaDigito, 1) + modalidade.substr(0, 1) + ZerosEsquerda(numero, 6) +
                         rtl::IntToStrZero(fpNumero, 3),
                     fpNome);
}

std::string TRUViBancoBRB::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) { return MontarChaveASBACE(titulo); }

std::string TRUViBancoBRB::MontarCampoNossoNumero(TRUViTitulo& titulo) { return MontarChaveASBACE(titulo).substr(13, 12); }

std::string TRUViBancoBRB::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  std::string conta = ZerosEsquerda(std::to_string(rtl::StrToInt64(rtl::Trim(c.Conta()))), 6);
  for (int p = static_cast<int>(conta.size()) - 3; p > 0; p -= 3) conta.insert(static_cast<std::size_t>(p), ".");
  return "000-" + ZerosEsquerda(c.Agencia(), 3) + "." + conta + "-" + ZerosEsquerda(c.ContaDigito, 1);
}

TRUViTipoOcorrencia TRUViBancoBRB::CodOcorrenciaToTipo(int codOcorrencia) {
  switch (codOcorrencia) {
    case 0: return toRetornoBaixadoPorDevolucao;
    case 2: return toRetornoRegistroConfirmado;
    case 5: return toRetornoLiquidadoSemRegistro;
    case 6:
    case 9: return toRetornoLiquidado;
    default: return toRetornoOutrasOcorrencias;
  }
}

void TRUViBancoBRB::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosBRB[0], {"DCB001", std::to_string(fpLayoutVersaoArquivo), rtl::OnlyNumber(c.Agencia()),
                         rtl::OnlyNumber(c.Conta()), ZerosEsquerda(c.ContaDigito, 1),
                         rtl::FormatDateTime("yyyymmdd", agora), rtl::FormatDateTime("hhnnss", agora),
                         std::to_string(Boleto().ListadeBoletos().Count() + 1)})));
}

void TRUViBancoBRB::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  if (titulo.OcorrenciaOriginal.Tipo != toRemessaRegistrar)
    MovimentoDoTitulo(titulo, "01", fpNome);
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const auto dias = [&](int64_t n, const char* campo) { return DiasCnab(titulo, n, 2, campo); };

  std::string dias1 = "00", dias2 = "00";
  const bool juros = titulo.ValorMoraJuros > 0;
  titulo.Instrucao1 = juros ? "01" : "00";
  titulo.Instrucao2 = titulo.PercentualMulta > 0 ? "03" : "00";
  if (titulo.DataLimitePagto > 0) {
    const bool noVencimento = rtl::DateOf(titulo.DataLimitePagto) == rtl::DateOf(vencimento);
    const std::string codigo = noVencimento ? "13" : "94";
    const std::string prazo = dias(noVencimento ? 0 : DiasEntre(vencimento, titulo.DataLimitePagto), "DataLimitePagto");
    if (titulo.Instrucao1 == "00") {
      titulo.Instrucao1 = codigo;
      dias1 = prazo;
    } else if (titulo.Instrucao2 == "00") {
      titulo.Instrucao2 = codigo;
      dias2 = prazo;
    }
  }
  if (titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento)) {
    const std::string prazo = titulo.TipoDiasProtesto == diUteis
                                  ? dias(titulo.DiasDeProtesto, "DiasDeProtesto")
                                  : dias(DiasEntre(vencimento, titulo.DataProtesto), "DiasDeProtesto");
    if (rtl::Trim(titulo.Instrucao1) != "00") {
      titulo.Instrucao2 = titulo.Instrucao1;
      dias2 = dias1;
    }
    titulo.Instrucao1 = "09";
    dias1 = prazo;
  }

  const std::string especie = rtl::UpperCase(titulo.EspecieDoc);
  const std::string tipoDocumento = especie == "DM" ? "21" : especie == "NP" ? "22" : especie == "RC" ? "25"
                                    : especie == "DP" ? "31" : "39";
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const int modalidade = InteiroDef(c.Modalidade, 1);
  // A convênio shorter than the field is zero-filled, not left to shorten the line.
  const std::string convenio = rtl::Trim(c.Convenio).empty() ? "0050" : rtl::Copy(rtl::Trim(c.Convenio), 1, 4);
  const std::string registro = MontarRegistro(
      kRegistrosBRB[1],
      {"01", c.Agencia(), c.Conta(), ZerosEsquerda(c.ContaDigito, 1), Documento(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + ", " + s.Numero + " " + s.Complemento, s.Cidade, s.UF, rtl::OnlyNumber(s.CEP),
       s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : "9", titulo.SeuNumero, rtl::Copy(rtl::Trim(c.Modalidade), 1, 1),
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), tipoDocumento, "00", "02", "070", convenio, "",
       DataCnab(vencimento, "ddmmyyyy"), Centavos(titulo.ValorDocumento()),
       modalidade == 1 || modalidade == 2 ? MontarCampoNossoNumero(titulo) : "0", juros ? "50" : "00",
       Centavos(titulo.ValorMoraJuros), Centavos(titulo.ValorAbatimento), desconto ? "53" : "00",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0", Centavos(titulo.ValorDesconto), titulo.Instrucao1,
       dias1, titulo.Instrucao2, dias2, std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), c.NomeCedente,
       ""});
  remessa.Add(rtl::UpperCase(registro));
}

void TRUViBancoBRB::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (rtl::UpperCase(std::string(Coluna(header, 3, 9))) != "RETORNO") RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 4);
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 93, 105);
    t.NumeroDocumento = Texto(linha, 129, 140);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 4);
    if (Inteiro(linha, 149, 156) != 0) t.SetVencimento(Data(retorno, linha, 149, 151, 153, 4));
    t.SetValorDocumento(Valor(linha, 157, 169));
    t.ValorIOF = Valor(linha, 219, 231);
    t.ValorAbatimento = Valor(linha, 232, 244);
    t.ValorDesconto = Valor(linha, 245, 257);
    t.ValorMoraJuros = Valor(linha, 206, 218).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 284, 296);
    t.ValorRecebido = Valor(linha, 258, 270);
    t.SetNossoNumero(Texto(linha, 71, 82));
    t.ValorDespesaCobranca = Valor(linha, 180, 192);
    if (Inteiro(linha, 300, 307) != 0) t.DataBaixa = Data(retorno, linha, 300, 302, 304, 4);
  }
}

}  // namespace boleto
