#include "boleto/bancos/banco_safra_bradesco.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TOcorrenciaBanco kOcorrenciasSafraBradesco[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidacao Normal"),
    Ocorrencia(7, toRetornoLiquidadoParcialmente, "07-Liquidacao Parcial"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-Baixado Automaticamente"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instrucoes"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Titulos em Ser (Para Arquivo Mensal)"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidacao em Cartorio"),
    Ocorrencia(16, toRetornoBaixadoFrancoPagamento, "16-Baixado por Entrega Franco de Pagamento"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmacao de Instrucao de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmacao de Instrucao de Sustacao de Protesto"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Titulo Enviado a Cartorio"),
    Ocorrencia(40, toRetornoBaixaPorProtesto, "40-Baixa de Titulo Protestado"),
    Ocorrencia(41, toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-Liquidacao de Titulo Baixado"),
    Ocorrencia(42, toRetornoRetiradoDeCartorio, "42-Titulo Retirado do Cartorio"),
    Ocorrencia(43, toRetornoDespesasProtesto, "43-Despesa de Cartorio"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasSafraBradesco{
    .Comum = kOcorrenciasSafraBradesco,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TOcorrenciaBanco kMovimentosLidosSafraBradesco[] = {
    SoLeitura(2, toRemessaBaixar),           SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento), SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarUsoEmpresa), SoLeitura(8, toRemessaAlterarSeuNumero),
    SoLeitura(9, toRemessaProtestar),        SoLeitura(10, toRemessaNaoProtestar),
    SoLeitura(11, toRemessaDispensarJuros),
};
constexpr TOcorrenciaBanco kMovimentosEscritosSafraBradesco[] = {
    SoEscrita(2, toRemessaBaixar),           SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento), SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(7, toRemessaAlterarUsoEmpresa), SoEscrita(8, toRemessaAlterarSeuNumero),
    SoEscrita(9, toRemessaProtestar),        SoEscrita(10, toRemessaNaoProtestar),
    SoEscrita(11, toRemessaDispensarJuros),  SoEscrita(16, toRemessaCobrarJurosMora),
    SoEscrita(31, toRemessaAlterarValorTitulo),
};
constexpr TTabelaOcorrencias kTabelaMovimentosLidosSafraBradesco{
    .Comum = kMovimentosLidosSafraBradesco,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosSafraBradesco{
    .Comum = kMovimentosEscritosSafraBradesco,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosSafraBradesco{
    .Nome = "Banco Safra",
    .Numero = 237,
    .Digito = 2,
    .NumeroCorrespondente = 422,
    .TamanhoMaximoNossoNum = 9,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasSafraBradesco,
    .MovimentosLidos = &kTabelaMovimentosLidosSafraBradesco,
    .MovimentosEscritos = &kTabelaMovimentosEscritosSafraBradesco,
};

// The motives whose wording here is not the plain Safra one's turned into mixed case.
constexpr TMotivo kMotivosSafraBradesco[] = {
    {1, "001-Moeda Invalida"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {10, "010-Seu Numero - Nao Numerico Para Cheque"},
    {29, "029-Nosso Numero Com Digito de Controle Errado"},
    {50, "050-Abatimento Com Valor Para Operacao \"01\" (Entrada de Título)"},
    {86, "086-Abatimento Maior Que Valor do Titulo"},
    {99, "099-Inclusao de Terceira Moeda Invalida"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};

constexpr TEspecieBanco kEspeciesSafraBradesco[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
};

// "MOEDA INVÁLIDA PARA CARTEIRA" as "Moeda Invalida para Carteira": accents removed, each word
// capitalised but the short joining ones.
std::string TextoMisto(std::string_view texto) {
  std::string s = rtl::RemoveAccents(std::string(texto));
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t fim = std::min(s.find(' ', i), s.size());
    std::string palavra = rtl::LowerCase(s.substr(i, fim - i));
    static const char* const kMinusculas[] = {"a", "ao", "as", "da", "das", "de", "do", "dos", "e", "em", "o", "os", "que"};
    const bool minuscula = !out.empty() && std::find_if(std::begin(kMinusculas), std::end(kMinusculas), [&](const char* m) {
                                              return palavra == m;
                                            }) != std::end(kMinusculas);
    if (!minuscula && !palavra.empty() && palavra[0] >= 'a' && palavra[0] <= 'z') palavra[0] = static_cast<char>(palavra[0] - 32);
    out += palavra;
    if (fim < s.size()) out += ' ';
    i = fim + 1;
  }
  return out;
}

constexpr TCampoCnab kHeader400SafraBradesco[] = {
    {1, 19, 'X', "Identificação do registro, do arquivo e do serviço"},
    {20, 26, 'X', "Brancos"},
    {27, 40, '9', "Código da empresa"},
    {41, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 90, 'X', "Nome do banco"},
    {91, 94, 'X', "Brancos"},
    {95, 100, '9', "Data de gravação"},
    {101, 391, 'X', "Brancos"},
    {392, 394, '9', "Número da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kDetalhe400SafraBradesco[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição"},
    {4, 17, '9', "CNPJ/CPF da empresa"},
    {18, 31, '9', "Código da empresa"},
    {32, 62, 'X', "Brancos"},
    {63, 71, '9', "Nosso número"},
    {72, 101, 'X', "Brancos"},
    {102, 102, '9', "Código IOF"},
    {103, 104, '9', "Identificação do tipo de moeda"},
    {105, 105, 'X', "Branco"},
    {106, 107, '9', "Dias para protesto"},
    {108, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco cobrador"},
    {143, 147, 'Z', "Agência encarregada da cobrança"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Instrução 1"},
    {159, 160, '9', "Instrução 2"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Zeros"},
    {206, 211, '9', "Data da multa"},
    {212, 215, '9', "Percentual da multa"},
    {216, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 324, 'X', "Bairro do sacado"},
    {325, 326, 'X', "Brancos"},
    {327, 334, 'Z', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Nome do sacador/avalista"},
    {382, 388, 'X', "Brancos"},
    {389, 391, '9', "Banco emitente"},
    {392, 394, '9', "Número da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400SafraBradesco[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 368, 'X', "Brancos"},
    {369, 376, '9', "Quantidade de títulos"},
    {377, 391, '9', "Valor total dos títulos"},
    {392, 394, '9', "Número da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400SafraBradesco[] = {
    {"Header", 400, Marca400('0'), kHeader400SafraBradesco},
    {"Transação", 400, Marca400('1'), kDetalhe400SafraBradesco},
    {"Trailer", 400, Marca400('9'), kTrailer400SafraBradesco},
};

}  // namespace

TRUViBancoSafraBradesco::TRUViBancoSafraBradesco(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosSafraBradesco) {}

std::span<const TRegistroCnab> TRUViBancoSafraBradesco::RegistrosCnab() const { return kRegistros400SafraBradesco; }

std::string TRUViBancoSafraBradesco::Ano(TRUViTitulo& titulo) const {
  return rtl::FormatDateTime("yy", titulo.DataDocumento);
}

std::string TRUViBancoSafraBradesco::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string d = titulo.Carteira() + Ano(titulo) + titulo.NossoNumero();
  int soma = 0;
  int peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 7 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

std::string TRUViBancoSafraBradesco::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return ZerosEsquerda(Documento(Cedente().Agencia()), 4) + titulo.Carteira() + Ano(titulo) + titulo.NossoNumero() +
         ZerosEsquerda(rtl::RightStr(Cedente().Conta(), 7), 7) + "0";
}

std::string TRUViBancoSafraBradesco::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + Ano(titulo) + " " + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoSafraBradesco::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoSafraBradesco::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasSafraBradesco, LayoutRemessa(), tipo);
}

std::string TRUViBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia, int codMotivo) {
  if (const TMotivo* m = ProcurarMotivo(kMotivosSafraBradesco, codMotivo)) return std::string(m->Texto);
  const TMotivo* m = ProcurarMotivo(kMotivosRejeicaoSafra, codMotivo);
  if (!m) return MotivoNaoListado(codMotivo, 3);
  // The plain table writes some codes "115 - ..."; here the code is followed by the hyphen.
  std::string texto = rtl::Trim(std::string(m->Texto.substr(3)));
  if (!texto.empty() && texto[0] == '-') texto = rtl::Trim(texto.substr(1));
  return rtl::IntToStrZero(codMotivo, 3) + "-" + TextoMisto(texto);
}

void TRUViBancoSafraBradesco::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  fNumeroRemessa = numeroRemessa;
  fQuantidadeTitulos = 0;
  fValorTotal = rtl::Currency(0);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400SafraBradesco[0],
      {"01REMESSA01COBRANCA", "", ZerosEsquerda(Cedente().CodigoCedente, 14), "", Cedente().NomeCedente, "422",
       "BANCO SAFRA", "", DataCnab(Agora(), "ddmmyy"), "", std::to_string(fNumeroRemessa), "000001"})));
}

void TRUViBancoSafraBradesco::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const TEspecieBanco* e = ProcurarEspecie(kEspeciesSafraBradesco, rtl::UpperCase(titulo.EspecieDoc));
  const std::string especie = e ? std::string(e->Codigo) : titulo.EspecieDoc;
  if (rtl::UTF8Length(especie) != 2)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": espécie \"" + especie +
                      "\" sem código de 2 caracteres");
  if (titulo.CaracTitulo != tcSimples && titulo.CaracTitulo != tcVinculada)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": só cobrança simples ou vinculada tem código no registro");
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const bool protesto = titulo.DataProtesto != 0 && rtl::DateOf(vencimento) < rtl::DateOf(titulo.DataProtesto);
  const std::string dias = protesto && rtl::SameText(rtl::Trim(titulo.Instrucao2), "10")
                               ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto")
                               : "00";
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03";
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400SafraBradesco[1],
      {"1", pessoa, Documento(c.CNPJCPF()), ZerosEsquerda(c.CodigoCedente, 14), "", titulo.NossoNumero(), "", "0", "00",
       "", dias, titulo.CaracTitulo == tcSimples ? "1" : "2", movimento, titulo.SeuNumero,
       DataCnab(vencimento, "ddmmyy"), Centavos(titulo.ValorDocumento()), "237", c.Agencia() + c.AgenciaDigito, especie,
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), ZerosEsquerda(titulo.Instrucao1, 2),
       ZerosEsquerda(titulo.Instrucao2, 2), Centavos(titulo.ValorMoraJuros), DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), "0", DataCnab(titulo.DataMulta, "ddmmyy"),
       std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)), Centavos(titulo.ValorAbatimento), pessoa,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, "", Documento(s.CEP), s.Cidade,
       s.UF, s.SacadoAvalista.NomeAvalista, "", "422", std::to_string(fNumeroRemessa),
       std::to_string(remessa.Count() + 1)})));
  ++fQuantidadeTitulos;
  fValorTotal += titulo.ValorDocumento();
}

void TRUViBancoSafraBradesco::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400SafraBradesco[2], {"9", "", std::to_string(fQuantidadeTitulos), Centavos(fValorTotal),
                                      std::to_string(fNumeroRemessa), std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoSafraBradesco::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumeroCorrespondente) RetornoDeOutroBanco();
  const std::string codigo = TextoTrim(header, 27, 40);
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(header, 27, 26 + fpTamanhoAgencia);
  const std::string conta = TextoTrim(header, 32, 31 + fpTamanhoConta);
  const std::string contaDigito = TextoTrim(header, 40, 40);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 392, 394));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeira = retorno[1];
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento = inscricao == 1 ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  ValidarDadosRetorno(agencia, conta);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != ZerosEsquerda(cedente.CodigoCedente, 14))
    throw rtl::Exception("Código da Empresa do arquivo inválido.");
  cedente.TipoInscricao = inscricao == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    const int motivo = static_cast<int>(Inteiro(linha, 105, 107));
    if (motivo > 0) {
      t.MotivoRejeicaoComando.Add(Texto(linha, 105, 107));
      t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(Texto(linha, 63, 71));
    t.SetCarteira(Texto(linha, 108, 108));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

}  // namespace boleto
